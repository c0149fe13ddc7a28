// Figures of the playground page (not a test): the sizes of the compiler module and of everything
// the page loads, gzipped too; in headless Chromium the page's load, a module's start, the time
// of a build, the page's frame rate under endless output (45 s) and a long compute at 16x and at
// the fastest speed; under node the same build, the emulator's speed, naming many programs and
// refusing a link that inflates too far. Needs scripts/web --build-only first.
//   node web/bench.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {createRequire} from 'node:module';

import {startServer} from './serve.mjs';
import {launchChromium} from './tests/browser.js';
import {SITE, WEB_DIR, compileInPage, example, siteModule} from './tests/runs.js';

const {runFrame, startMachine} = await siteModule('machine.js');
const {FRAME_MS} = await siteModule('player.js');
const {takenNames, usableName} = await siteModule('programs.js');
const {programsFromFragment} = await siteModule('share.js');
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const sizes = (file) => {
    const bytes = fs.readFileSync(file);
    return `${kib(bytes.length)} (${kib(zlib.gzipSync(bytes, {level: 9}).length)} gzipped)`;
};
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`module JS    ${sizes(path.join(SITE, 'zorvBuildPage.js'))}`);
console.log(`module wasm  ${sizes(path.join(SITE, 'zorvBuildPage.wasm'))}`);
console.log(`node command ${sizes(path.join(WEB_DIR, 'zorvBuild.js'))} (wasm built in)`);

const hello = [{name: 'hello.bf', bytes: example('hello.bf')}];
const wide = [{name: 'wide.bf', bytes: Buffer.from('+[' + '>+'.repeat(500000) + '-]')}];
const nodeTimes = [];
for (let i = 0; i < 10; i += 1) {
    const start = performance.now();
    await compileInPage(hello);
    nodeTimes.push(performance.now() - start);
}
console.log(`node: a build of hello.bf, module start included: ${median(nodeTimes).toFixed(1)} ms (median of 10)`);

const naming = performance.now();
const taken = takenNames();
for (let i = 0; i < 10000; i += 1) usableName('a.bf', taken);
console.log(`node: naming 10,000 programs that all want "a.bf" takes ${(performance.now() - naming).toFixed(1)} ms`);
const bomb = '#programs=' + zlib.deflateSync(Buffer.alloc(80 << 20, '+')).toString('base64url');
const refusing = performance.now();
const refused = await programsFromFragment(bomb);
console.log(`node: a link of ${kib(bomb.length)} that inflates to 80 MiB is refused in ` +
            `${(performance.now() - refusing).toFixed(1)} ms ("${refused.problem}")`);

const wasmboy = createRequire(import.meta.url)('./vendor/wasmboy/dist/core/getWasmBoyWasmCore.cjs.js');
const getCore = wasmboy.default ?? wasmboy;
const machine = await startMachine(getCore, (await compileInPage(hello)).rom);
const emulated = performance.now();
for (let frame = 0; frame < 600; frame += 1) runFrame(machine);
console.log(`node: the emulator runs 600 frames (10 s of Game Boy time) in ${(performance.now() - emulated).toFixed(0)} ms`);

const server = await startServer(SITE, 0);
const browser = await launchChromium();
const page = await browser.newPage();
// What the page fetched before it was ready, measured as the files on disk.
const fetched = new Set();
page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.protocol === 'http:') fetched.add(path.join(SITE, url.pathname === '/' ? 'index.html' : url.pathname));
});
const start = performance.now();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('body[data-ready="true"]');
const files = [...fetched].map((file) => fs.readFileSync(file));
const total = files.reduce((sum, bytes) => sum + bytes.length, 0);
const gzipped = files.reduce((sum, bytes) => sum + zlib.gzipSync(bytes, {level: 9}).length, 0);
console.log(`page: ready in ${(performance.now() - start).toFixed(0)} ms; ${fetched.size} files, ` +
            `${kib(total)} (${kib(gzipped)} gzipped)`);
const figures = await page.evaluate(async ({programs}) => {
    const {compile, fromCompiledWasm} = await import('./js/compiler.js');
    const options = fromCompiledWasm(await WebAssembly.compileStreaming(fetch('zorvBuildPage.wasm')));
    const time = async (run) => {
        const times = [];
        for (let i = 0; i < 10; i += 1) {
            const begin = performance.now();
            await run();
            times.push(performance.now() - begin);
        }
        return times.sort((a, b) => a - b)[5];
    };
    const inputs = programs.map(({name, bytes}) => ({name, bytes: Uint8Array.from(bytes)}));
    return {
        start: await time(() => globalThis.createZorvBuild({...options, quit: () => {}})),
        hello: await time(() => compile(globalThis.createZorvBuild, {inputs: inputs.slice(0, 1)}, options)),
        wide: await time(() => compile(globalThis.createZorvBuild, {inputs: inputs.slice(1)}, options)),
        romKiB: (await compile(globalThis.createZorvBuild, {inputs: inputs.slice(1)}, options)).rom.length / 1024,
    };
}, {programs: [...hello, ...wide].map(({name, bytes}) => ({name, bytes: [...bytes]}))});
console.log(`page: a module instance starts in ${figures.start.toFixed(1)} ms (median of 10)`);
console.log(`page: a build of hello.bf takes ${figures.hello.toFixed(1)} ms, start included`);
console.log(`page: a build of 1,000,004 commands (a ${figures.romKiB} KiB ROM) takes ${figures.wide.toFixed(1)} ms`);

// A fresh page playing `source` at `speed` (as the page's setting names it).
async function playing(source, speed) {
    const playPage = await browser.newPage();
    await playPage.goto(`http://127.0.0.1:${server.address().port}/`);
    await playPage.waitForSelector('body[data-ready="true"]');
    await playPage.fill('#source', source);
    await playPage.selectOption('#speed', speed);
    await playPage.click('#play');
    return playPage;
}

// Endless lines of 39 "x" at 1x: the browser's frames a second early on and 40 s in.
const endless = await playing('++++++++++>' + '+'.repeat(120) + '>+[<' + '.'.repeat(39) + '<.>>]', '1');
const frameRate = () => endless.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const start = performance.now();
    const count5s = (now) => (now - start < 5000 ? (count += 1, requestAnimationFrame(count5s)) : resolve(count / 5));
    requestAnimationFrame(count5s);
}));
const early = await frameRate();
await endless.waitForTimeout(35000);
const late = await frameRate();
console.log(`page: endless output at 1x: ${early.toFixed(1)} frames a second in the first 5 s, ` +
            `${late.toFixed(1)} at 40-45 s (the serial box holds ${(await endless.textContent('#serial')).length} characters)`);
await endless.close();

// 255 x 255 x 15 turns of a loop (some 47 s of Game Boy time), then "2": from Play (built
// already) to the "2", at 16x and at the fastest speed, twice each in turn. The innermost loop
// clears a cell each round, so that the runtime runs it round by round (a loop of moves and adds
// alone is done in one pass).
const computing = await playing('-[>-[>' + '+'.repeat(15) + '[>+>[-]<<-]<-]<-]' + '+'.repeat(50) + '.', '1');
const ends = {'16': [], Infinity: []};
for (let round = 0; round < 2; round += 1) {
    for (const speed of Object.keys(ends)) {
        await computing.selectOption('#speed', speed);
        const begun = performance.now();
        await computing.click('#play');
        await computing.waitForFunction(() => document.getElementById('serial').textContent === '2', null,
                                        {timeout: 300000, polling: 10});
        ends[speed].push((performance.now() - begun) / 1000);
    }
}
const best = (times) => Math.min(...times);
const gameBoySeconds = (Number(await computing.getAttribute('#clock', 'data-frames')) * FRAME_MS) / 1000;
console.log(`page: a compute of ${gameBoySeconds.toFixed(1)} s of Game Boy time ends in ${best(ends['16']).toFixed(2)} s at 16x, ` +
            `in ${best(ends.Infinity).toFixed(2)} s at the fastest speed ` +
            `(${(best(ends['16']) / best(ends.Infinity)).toFixed(2)} times sooner; best of 2)`);
await computing.close();
await browser.close();
server.close();
