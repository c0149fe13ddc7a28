// Lays out the playground site in OUT (build/web/site/ from scripts/web): the page, the compiler
// module built by the Emscripten build (in MODULE_DIR), the emulator's core from node_modules,
// the examples (examples/), and the runtime's state values generated from runtime/interface.txt.
//   node web/build-site.mjs MODULE_DIR OUT
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const web = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(web);
const [moduleDir, out] = process.argv.slice(2);
if (!moduleDir || !out) {
    console.error('usage: node web/build-site.mjs MODULE_DIR OUT');
    process.exit(2);
}

// The HRAM address of the runtime's state and the name and meaning of each state, from the one source.
function runtimeInterface() {
    const text = fs.readFileSync(path.join(root, 'runtime/interface.txt'), 'latin1');
    const lines = text.split('\n').filter((line) => !line.startsWith('#'));
    const address = lines.map((l) => l.match(/^hram\s+hRuntimeState\s+(0x[0-9A-Fa-f]+)\s/)).find(Boolean);
    const states = lines.map((l) => l.match(/^state\s+(\w+)\s+(\d+)\s+(.*)$/)).filter(Boolean);
    if (!address || states.length === 0) throw new Error('runtime/interface.txt names no hRuntimeState or no state');
    const entries = states.map(([, name, value, meaning]) =>
        `    ${value}: {name: '${name}', meaning: ${JSON.stringify(meaning.trim())}},`);
    return `// Generated from runtime/interface.txt by web/build-site.mjs.\n` +
        `export const H_RUNTIME_STATE = ${address[1]};\n` +
        `export const STATES = {\n${entries.join('\n')}\n};\n`;
}

// The examples as files of their own, fetched when picked, and the list of their names.
function copyExamples() {
    const folder = path.join(root, 'examples');
    const names = fs.readdirSync(folder).filter((name) => name.endsWith('.bf')).sort();
    for (const name of names) copy(path.join(folder, name), path.join(out, 'examples', name));
    fs.writeFileSync(path.join(out, 'examples/index.json'), JSON.stringify(names));
}

function copy(from, to) {
    fs.mkdirSync(path.dirname(to), {recursive: true});
    fs.copyFileSync(from, to);
}

fs.rmSync(out, {recursive: true, force: true});
fs.cpSync(path.join(web, 'site'), out, {recursive: true});
for (const file of ['zorvBuildPage.js', 'zorvBuildPage.wasm']) copy(path.join(moduleDir, file), path.join(out, file));
const wasmboy = path.join(web, 'node_modules/wasmboy');
copy(path.join(wasmboy, 'dist/core/getWasmBoyWasmCore.esm.js'), path.join(out, 'vendor/wasmboy/getWasmBoyWasmCore.esm.js'));
copy(path.join(wasmboy, 'LICENSE'), path.join(out, 'vendor/wasmboy/LICENSE'));
fs.writeFileSync(path.join(out, 'js/runtimeInterface.js'), runtimeInterface());
copyExamples();
