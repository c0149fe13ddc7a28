// The site server's memory under a client that pipelines GETs and never reads their answers (not a
// test): the server runs as a process of its own, and its resident memory (Linux's /proc) is
// sampled until it settles. A fresh connection's GET meanwhile shows whether it still serves.
// Needs scripts/web --build-only first.
//   node web/serve-bench.mjs [COUNT [ADDRESS]]   (5000 GETs of /zorvBuildPage.wasm by default)
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {SITE} from './tests/runs.js';

const [count = 5000, address = '/zorvBuildPage.wasm'] = process.argv.slice(2);
const serve = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.mjs');
const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The server's resident memory and its peak so far, in KiB.
function memory(pid) {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'latin1');
    const field = (name) => Number(status.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))[1]);
    return {resident: field('VmRSS'), peak: field('VmHWM')};
}

const server = spawn(process.execPath, [serve, SITE, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
        const match = String(chunk).match(/127\.0\.0\.1:(\d+)/);
        if (match) resolve(Number(match[1]));
    });
    server.once('exit', () => reject(new Error('the server ended before it listened')));
});
await sleep(500);
const before = memory(server.pid);

const client = net.connect(port, '127.0.0.1');
await new Promise((resolve) => client.once('connect', resolve));
client.pause();
client.write(`GET ${address} HTTP/1.1\r\nHost: localhost\r\n\r\n`.repeat(Number(count)));

// Sampled until the resident size has not moved by more than 1 MiB for 3 s, or for 60 s at most.
let settled = 0;
let last = before.resident;
for (let waited = 0; waited < 60000 && settled < 15; waited += 200) {
    await sleep(200);
    const now = memory(server.pid).resident;
    settled = Math.abs(now - last) < 1024 ? settled + 1 : 0;
    last = now;
}
const fresh = await new Promise((resolve) => {
    const request = http.get({host: '127.0.0.1', port, path: '/'}, (answer) => {
        answer.resume();
        answer.on('end', () => resolve(answer.statusCode));
    });
    request.setTimeout(5000, () => request.destroy());
    request.on('error', (error) => resolve(error.message));
});
const after = memory(server.pid);
const size = fs.statSync(path.join(SITE, new URL(address, 'http://localhost').pathname)).size;
console.log(`${count} pipelined GETs of ${address} (${(size / 1024).toFixed(1)} KiB), never read:`);
console.log(`  server resident before ${mib(before.resident)}, settled ${mib(after.resident)}, peak ${mib(after.peak)}`);
console.log(`  a fresh connection's GET / meanwhile: ${fresh}`);
client.destroy();
server.kill();
