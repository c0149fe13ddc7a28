// The site's server against hostile requests: each gets its status, and the server goes on serving;
// a client that pipelines requests holds no more than a bounded queue of them.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {startServer} from '../serve.mjs';

let server;
let site;
let outside;

// A site with a page, a sub-folder, a larger file, links into and out of it, a FIFO, and a file
// beside it.
before(async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorv-serve-'));
    site = path.join(scratch, 'site');
    outside = path.join(scratch, 'secret.txt');
    fs.mkdirSync(path.join(site, 'sub/empty'), {recursive: true});
    fs.writeFileSync(path.join(site, 'index.html'), '<p>home</p>');
    fs.writeFileSync(path.join(site, 'sub/index.html'), '<p>sub</p>');
    fs.writeFileSync(path.join(site, 'page.js'), 'export {};');
    fs.writeFileSync(path.join(site, 'large.bin'), Buffer.alloc(64 << 10, 'x'));
    fs.writeFileSync(outside, 'not for the web');
    fs.symlinkSync('/', path.join(site, 'root'));
    fs.symlinkSync(outside, path.join(site, 'secret.txt'));
    fs.symlinkSync('page.js', path.join(site, 'alias.js'));
    fs.symlinkSync('..', path.join(site, 'up'));
    execFileSync('mkfifo', [path.join(site, 'fifo')]);
    server = await startServer(site, 0);
});

after(() => server?.close());

// One request as written, the path not normalised; resolves to {status, headers, body}.
function request(method, address) {
    return new Promise((resolve, reject) => {
        const sent = http.request({host: '127.0.0.1', port: server.address().port, method, path: address}, (answer) => {
            const chunks = [];
            answer.on('data', (chunk) => chunks.push(chunk));
            answer.on('end', () => resolve({status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks).toString()}));
        });
        sent.on('error', reject);
        sent.setTimeout(5000, () => sent.destroy(new Error(`${method} ${address}: no answer within 5 s`)));
        sent.end();
    });
}

// A connection of its own on which `text` is sent as it is; resolves to the socket once connected.
async function rawConnection(text) {
    const socket = net.connect(server.address().port, '127.0.0.1');
    await new Promise((resolve, reject) => socket.once('connect', resolve).once('error', reject));
    socket.write(text);
    return socket;
}

// All that comes back on `socket` until the server ends it.
function everything(socket) {
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    return new Promise((resolve, reject) => {
        socket.once('end', () => resolve(Buffer.concat(chunks).toString('latin1')));
        socket.once('error', reject);
        socket.setTimeout(5000, () => socket.destroy(new Error('the server did not end the connection within 5 s')));
    });
}

const get = (address, close = false) => `GET ${address} HTTP/1.1\r\nHost: localhost\r\n${close ? 'Connection: close\r\n' : ''}\r\n`;

describe('the site server', () => {
    const cases = [
        {method: 'GET', address: '/', status: 200, body: '<p>home</p>'},
        {method: 'GET', address: '/sub/', status: 200, body: '<p>sub</p>'},
        {method: 'GET', address: '/sub', status: 200, body: '<p>sub</p>'},
        {method: 'GET', address: '/page.js?x=1', status: 200, body: 'export {};'},
        {method: 'GET', address: '/alias.js', status: 200, body: 'export {};'},
        {method: 'HEAD', address: '/page.js', status: 200, body: ''},
        {method: 'GET', address: '/%00', status: 400},
        {method: 'GET', address: '/page.js%00.html', status: 400},
        {method: 'GET', address: '/%E0%A4%A', status: 400},
        {method: 'GET', address: '//[', status: 400},
        {method: 'GET', address: '/root/etc/passwd', status: 403},
        {method: 'GET', address: '/root/', status: 403},
        {method: 'GET', address: '/secret.txt', status: 403},
        {method: 'GET', address: '/up/secret.txt', status: 403},
        {method: 'GET', address: '/%2e%2e/secret.txt', status: 403},
        {method: 'GET', address: '/fifo', status: 403},
        {method: 'HEAD', address: '/fifo', status: 403},
        {method: 'GET', address: '/sub/empty/', status: 404},
        {method: 'GET', address: '/missing.js', status: 404},
        {method: 'GET', address: '/page.js/more', status: 404},
        ...['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE'].map((method) => ({method, address: '/page.js', status: 405})),
    ];
    for (const c of cases) {
        test(`${c.method} ${c.address} gets ${c.status}`, async () => {
            const got = await request(c.method, c.address);
            assert.equal(got.status, c.status);
            if (c.body !== undefined) assert.equal(got.body, c.body);
            if (c.status === 405) assert.equal(got.headers.allow, 'GET, HEAD');
            assert.doesNotMatch(got.body, /not for the web|root:/, 'nothing from outside the site');
        });
    }

    test('HEAD tells the length and type of what GET sends', async () => {
        const head = await request('HEAD', '/index.html');
        assert.equal(head.headers['content-length'], String('<p>home</p>'.length));
        assert.equal(head.headers['content-type'], 'text/html; charset=utf-8');
    });

    test('goes on serving after every refusal, many at once too', async () => {
        const hostile = cases.filter((c) => c.status !== 200);
        const answers = await Promise.all(Array.from({length: 5}, () => hostile.map((c) => request(c.method, c.address))).flat());
        assert.deepEqual(answers.map((a) => a.status), Array(5).fill(hostile.map((c) => c.status)).flat());
        assert.equal((await request('GET', '/')).body, '<p>home</p>');
    });

    test('answers CONNECT with 405 and goes on serving', async () => {
        const answer = await everything(await rawConnection('CONNECT example.com:443 HTTP/1.1\r\nHost: example.com:443\r\n\r\n'));
        assert.match(answer, /^HTTP\/1\.1 405 [^\r]*\r\n/);
        assert.match(answer, /\r\nAllow: GET, HEAD\r\n/);
        assert.equal((await request('GET', '/')).body, '<p>home</p>');
    });

    test('answers pipelined requests in order', async () => {
        const addresses = Array.from({length: 200}, (_, i) => (i % 3 === 0 ? '/index.html' : '/page.js'));
        const socket = await rawConnection(addresses.map((address, i) => get(address, i === addresses.length - 1)).join(''));
        const bodies = (await everything(socket)).split(/HTTP\/1\.1 200 OK\r\n(?:[^\r]+\r\n)*\r\n/).slice(1);
        assert.deepEqual(bodies, addresses.map((address) => (address === '/page.js' ? 'export {};' : '<p>home</p>')));
    });

    test('holds a bounded queue of a client that pipelines requests and never reads', async () => {
        // 5,000 answers of 64 KiB each were once all read in and held, some 320 MiB.
        const pipelined = 5000;
        let waiting = 0;
        const counting = (request, response) => {
            waiting += 1;
            response.once('finish', () => (waiting -= 1));
        };
        server.on('request', counting);
        const memoryBefore = process.memoryUsage().arrayBuffers;
        const socket = await rawConnection(get('/large.bin').repeat(pipelined));
        socket.pause();
        try {
            // A fresh connection is served meanwhile; by then the server has read all it will of the other.
            assert.equal((await request('GET', '/')).status, 200);
            assert.ok(waiting < pipelined / 2, `${waiting} of ${pipelined} requests wait`);
            const held = process.memoryUsage().arrayBuffers - memoryBefore;
            assert.ok(held < 32 << 20, `${held >> 20} MiB held`);
        } finally {
            server.off('request', counting);
            socket.destroy();
        }
    });
});
