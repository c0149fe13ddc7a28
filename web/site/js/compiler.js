// zorvBuild in the page: one fresh instance of the compiler module per build, on in-memory files.
// A failed run ends the module's process with exit(1) from deep inside; a new instance for every
// build (it starts in milliseconds) keeps anything of a failed run from reaching the next.

// The page's output name in the module's files; no program may take it, nor the head image's.
export const OUTPUT_NAME = 'zorv.gb';
export const RESERVED_NAMES = [OUTPUT_NAME, 'head.gb.bin'];

// Runs zorvBuild OUTPUT name1 name2 ... on `inputs` ([{name, bytes}], bytes a Uint8Array), with
// `createModule` the module's factory (createZorvBuild). `moduleOptions` go to the factory as they
// are (node passes the wasm's bytes). Resolves to {status, transcript, errors, rom}: the exit
// status, standard output and standard error as bytes, and the fixed ROM when the status is 0.
export async function compile(createModule, {output = OUTPUT_NAME, inputs}, moduleOptions = {}) {
    const transcript = [];
    const errors = [];
    const module = await createModule({
        ...moduleOptions,
        // Standard output and error byte by byte, exactly as written: no lines made of them.
        preRun: [(m) => m.FS.init(null, (c) => c !== null && transcript.push(c), (c) => c !== null && errors.push(c))],
        print: () => {},
        printErr: () => {},
        // The end of the run, also exit(1), comes back to callMain instead of ending a node process.
        quit: (status, toThrow) => {
            throw toThrow;
        },
    });
    const fs = module.FS;
    fs.mkdir('/zorv');
    fs.chdir('/zorv');
    for (const input of inputs) {
        fs.writeFile(input.name, input.bytes);
    }
    const status = module.callMain([output, ...inputs.map((input) => input.name)]);
    const rom = status === 0 ? fs.readFile(output) : null;
    return {status, transcript: Uint8Array.from(transcript), errors: Uint8Array.from(errors), rom};
}

// Options for `compile` that make every instance from `wasm`, a WebAssembly.Module compiled once,
// in place of the module's own fetch and compile of its .wasm.
export function fromCompiledWasm(wasm) {
    return {
        instantiateWasm: (imports, receive) => {
            WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance));
            return {};
        },
    };
}
