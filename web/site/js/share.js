// The programs in a link: [{name, text}] as JSON, deflated, in base64url, after "#programs=".
// Everything stays in the fragment, which the browser never sends to the host. A link comes from
// anyone, so what it unpacks to is bounded and checked before any of it reaches the editor.
import {MAX_PROGRAMS} from './programs.js';

const KEY = 'programs=';

// More than any real set of Brainfuck programs: a few hundred bytes of link may deflate to
// hundreds of MiB, which would hold the page for minutes or end the tab.
export const MAX_LINK_BYTES = 4 << 20;

export const LINK_DAMAGED = 'This link is damaged: its programs were not loaded.';
export const LINK_TOO_LARGE = `This link holds more than ${MAX_LINK_BYTES >> 20} MiB of programs: they were not loaded.`;
export const LINK_TOO_MANY = `This link holds more programs than a ROM does (${MAX_PROGRAMS}): they were not loaded.`;
export const LINK_NOT_MADE = `A link holds at most the ${MAX_PROGRAMS} programs a ROM does: no link was made.`;

async function throughStream(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

// The inflated bytes of `packed`, or null once they pass `limit`; throws when it is no deflate.
async function inflateAtMost(packed, limit) {
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        length += value.length;
        if (length > limit) {
            await reader.cancel();
            return null;
        }
        chunks.push(value);
    }
    return new Uint8Array(await new Blob(chunks).arrayBuffer());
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

// `value` (parsed JSON) as programs [{name, text}] when it is a list of at least one of them, else
// null. The editor's saved programs are checked the same way; they may be more than a ROM holds.
export function programsFromJson(value) {
    const valid = Array.isArray(value) && value.length > 0 &&
        value.every((p) => p !== null && typeof p === 'object' && typeof p.name === 'string' && typeof p.text === 'string');
    return valid ? value.map(({name, text}) => ({name, text})) : null;
}

// What a fragment carries: null when it carries no programs, else {programs} or {problem}, the
// message to show in their place.
export async function programsFromFragment(fragment) {
    const at = fragment.indexOf(KEY);
    if (at < 0) return null;
    let value;
    try {
        const json = await inflateAtMost(fromBase64Url(fragment.slice(at + KEY.length)), MAX_LINK_BYTES);
        if (json === null) return {problem: LINK_TOO_LARGE};
        value = JSON.parse(new TextDecoder('utf-8', {fatal: true}).decode(json));
    } catch {
        // No base64, no deflate, a deflate cut short, no UTF-8 or no JSON.
        return {problem: LINK_DAMAGED};
    }
    if (Array.isArray(value) && value.length > MAX_PROGRAMS) return {problem: LINK_TOO_MANY};
    const programs = programsFromJson(value);
    return programs ? {programs} : {problem: LINK_DAMAGED};
}
