// Runs of the native zorvBuild and of its WebAssembly forms on the same files, for the tests that
// hold them against each other, and zorvDump's reading of a ROM. The native build is in
// ZORV_BUILD_DIR (build/ by default), the web modules in ZORV_WEB_DIR (build/web/ by default) and
// the site in its site/: the tests import the page's modules from there, as the page is served,
// since some import the module that the build generates (agreements.js).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD_DIR = path.resolve(process.env.ZORV_BUILD_DIR ?? path.join(ROOT, 'build'));
export const WEB_DIR = path.resolve(process.env.ZORV_WEB_DIR ?? path.join(ROOT, 'build/web'));
export const HEAD_IMAGE = fs.readFileSync(path.join(BUILD_DIR, 'bin/head.gb.bin'));
export const SITE = path.join(WEB_DIR, 'site');

// The page's module `name` (in js/) as the site holds it.
export function siteModule(name) {
    return import(pathToFileURL(path.join(SITE, 'js', name)).href);
}

const {compile} = await siteModule('compiler.js');

export function example(name) {
    return fs.readFileSync(path.join(ROOT, 'examples', name));
}

// A fresh folder holding `files` ({name: bytes or text}), the native head image unless `head` is
// false (or the bytes to use in its place).
export function scratchFolder(files, head = HEAD_IMAGE) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zorv-web-'));
    if (head) fs.writeFileSync(path.join(folder, 'head.gb.bin'), head);
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    return folder;
}

// Every file of a folder, name to bytes, to compare what two runs left behind.
export function folderFiles(folder) {
    return Object.fromEntries(fs.readdirSync(folder).sort().map((name) => {
        const file = path.join(folder, name);
        return [name, fs.statSync(file).isFile() ? fs.readFileSync(file) : 'folder'];
    }));
}

function run(command, argumentsList, folder) {
    const result = spawnSync(command, argumentsList, {
        cwd: folder,
        // The native zorvBuild finds our RGBFIX.EXE on PATH.
        env: {...process.env, PATH: `${path.join(BUILD_DIR, 'bin')}${path.delimiter}${process.env.PATH}`},
        maxBuffer: 64 << 20,
    });
    if (result.error) throw result.error;
    return {status: result.status, stdout: result.stdout, stderr: result.stderr, files: folderFiles(folder)};
}

// The native zorvBuild ARGUMENTS in a fresh folder of `files`.
export function runNative(files, argumentsList, head = HEAD_IMAGE) {
    return run(path.join(BUILD_DIR, 'bin/zorvBuild'), argumentsList, scratchFolder(files, head));
}

// zorvBuild ARGUMENTS in a fresh folder of `files`, natively and as `node zorvBuild.js`.
export function runBoth(files, argumentsList, head = HEAD_IMAGE) {
    return {
        native: runNative(files, argumentsList, head),
        wasm: run(process.execPath, [path.join(WEB_DIR, 'zorvBuild.js'), ...argumentsList], scratchFolder(files, head)),
    };
}

// The name of program `number` in the database of `rom`, as zorvDump (a reader of its own) lists it.
export function programNameInRom(rom, number) {
    const dump = run(path.join(BUILD_DIR, 'bin/zorvDump'), ['rom.gb', '--program', String(number)],
                     scratchFolder({'rom.gb': rom}, false));
    return dump.stdout.toString('latin1').match(/^program \d+ '(.*)' at /m)?.[1];
}

// The page's module on `inputs` ([{name, bytes}]) into `output`, run from node as the page runs it.
export function compileInPage(inputs, output = 'zorv.gb') {
    const createModule = createRequire(import.meta.url)(path.join(WEB_DIR, 'zorvBuildPage.js'));
    const wasmBinary = fs.readFileSync(path.join(WEB_DIR, 'zorvBuildPage.wasm'));
    // Under node each instance hooks the process's error events; the run's own go with it.
    const events = ['uncaughtException', 'unhandledRejection'];
    const before = events.map((event) => process.listeners(event));
    const removeAdded = () => events.forEach((event, i) => {
        for (const listener of process.listeners(event)) {
            if (!before[i].includes(listener)) process.removeListener(event, listener);
        }
    });
    return compile(createModule, {output, inputs}, {wasmBinary}).finally(removeAdded);
}
