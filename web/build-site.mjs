// Lays out the playground site in OUT (build/web/site/ from scripts/web): the page, the compiler
// module and the key planner built by the Emscripten build (in MODULE_DIR), the emulator's core
// from web/vendor/wasmboy/ (scripts/web unpacks it there), the examples (examples/), and the values
// the page shares with the runtime and the compiler (agreements.js, which the native build writes
// beside head.gb.bin from their tables, in MODULE_DIR too).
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

const wasmboy = path.join(web, 'vendor/wasmboy');
if (!fs.existsSync(path.join(wasmboy, 'dist/core/getWasmBoyWasmCore.esm.js'))) {
    console.error('build-site: wasmboy is not in web/vendor/wasmboy/: scripts/web fetches it');
    process.exit(1);
}

fs.rmSync(out, {recursive: true, force: true});
fs.cpSync(path.join(web, 'site'), out, {recursive: true});
for (const file of ['zorvBuildPage.js', 'zorvBuildPage.wasm', 'zorvKeyPlan.wasm']) copy(path.join(moduleDir, file), path.join(out, file));
copy(path.join(wasmboy, 'dist/core/getWasmBoyWasmCore.esm.js'), path.join(out, 'vendor/wasmboy/getWasmBoyWasmCore.esm.js'));
copy(path.join(wasmboy, 'LICENSE'), path.join(out, 'vendor/wasmboy/LICENSE'));
copy(path.join(moduleDir, 'agreements.js'), path.join(out, 'js/agreements.js'));
// The page's modules are ES modules, which node (the tests and the bench import them from here)
// would otherwise load as CommonJS, out of web/'s package.json's reach: node 18 does.
fs.writeFileSync(path.join(out, 'js/package.json'), '{"type": "module"}\n');
copyExamples();
