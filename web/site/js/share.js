// The programs in a link: [{name, text}] as JSON, deflated, in base64url, after "#programs=".
// Everything stays in the fragment, which the browser never sends to the host.

const KEY = 'programs=';

async function throughStream(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64Url(bytes) {
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The fragment ("#programs=...") that carries `programs`.
export async function programsToFragment(programs) {
    const json = JSON.stringify(programs.map(({name, text}) => ({name, text})));
    const packed = await throughStream(new TextEncoder().encode(json), new CompressionStream('deflate'));
    return '#' + KEY + toBase64Url(packed);
}

// The programs a fragment carries, or null when it carries none or is damaged.
export async function programsFromFragment(fragment) {
    const at = fragment.indexOf(KEY);
    if (at < 0) return null;
    try {
        const packed = fromBase64Url(fragment.slice(at + KEY.length));
        const json = new TextDecoder().decode(await throughStream(packed, new DecompressionStream('deflate')));
        const programs = JSON.parse(json);
        const valid = Array.isArray(programs) &&
            programs.every((p) => p && typeof p.name === 'string' && typeof p.text === 'string');
        return valid && programs.length > 0 ? programs.map(({name, text}) => ({name, text})) : null;
    } catch {
        return null;
    }
}
