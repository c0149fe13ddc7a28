// The site's server against hostile requests: each gets its status, and the server goes on serving.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {startServer} from '../serve.mjs';

let server;
let site;
let outside;

// A site with a page, a sub-folder, links into and out of it, a FIFO, and a file beside it.
before(async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorv-serve-'));
    site = path.join(scratch, 'site');
    outside = path.join(scratch, 'secret.txt');
    fs.mkdirSync(path.join(site, 'sub/empty'), {recursive: true});
    fs.writeFileSync(path.join(site, 'index.html'), '<p>home</p>');
    fs.writeFileSync(path.join(site, 'sub/index.html'), '<p>sub</p>');
    fs.writeFileSync(path.join(site, 'page.js'), 'export {};');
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
});
