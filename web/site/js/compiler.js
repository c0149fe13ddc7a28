// zorvBuild in the page: one fresh instance of the compiler module per build, on in-memory files.
// A failed run ends the module's process with exit(1) from deep inside; a new instance for every
// build (it starts in milliseconds) keeps anything of a failed run from reaching the next.

// The output's name in the module's files; no program may take it, nor the head image's.
export const OUTPUT_NAME = 'zorv.gb';
export const RESERVED_NAMES = [OUTPUT_NAME, 'head.gb.bin'];

// Runs zorvBuild OUTPUT_NAME name1 name2 ... on `programs` ([{name, bytes}], bytes a Uint8Array),
// with `createModule` the module's factory (createZorvBuild). `moduleOptions` go to the factory
// as they are (node passes the wasm's bytes). Resolves to {status, transcript, errors, rom}: the
// exit status, standard output and standard error as bytes, the fixed ROM when status is 0.
export async function compile(createModule, programs, moduleOptions = {}) {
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
    for (const program of programs) {
        fs.writeFile(program.name, program.bytes);
    }
    const status = module.callMain([OUTPUT_NAME, ...programs.map((p) => p.name)]);
    const rom = status === 0 ? fs.readFile(OUTPUT_NAME) : null;
    return {status, transcript: Uint8Array.from(transcript), errors: Uint8Array.from(errors), rom};
}
