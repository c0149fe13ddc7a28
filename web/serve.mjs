// A small static file server for the built site, on this machine only (127.0.0.1).
//   node web/serve.mjs DIR [PORT]      (PORT 8080 by default; 0 takes any free port)
// Any page the user visits can send it requests, so every request gets an answer and none ends
// the server: it serves GET and HEAD of regular files whose real path lies inside DIR, and answers
// everything else with 400, 403, 404 or 405. What it holds stays bounded whatever a client does: a
// connection's requests are answered in turn (connection-turns.mjs), each file streamed as the
// client reads it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {finished, pipeline} from 'node:stream/promises';
import {fileURLToPath} from 'node:url';

import {createTurns, inTurn} from './connection-turns.mjs';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.bf': 'text/plain; charset=utf-8',
};

const REASONS = {400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'only GET and HEAD'};
const ALLOWED = 'GET, HEAD';

// What is thrown on the way to a refused request's answer: the status it gets.
function refusal(status) {
    return {refusal: status};
}

// Whether `file` is `folder` or lies below it, comparing the paths as written.
function inside(folder, file) {
    return file === folder || file.startsWith(folder + path.sep);
}

// The file a request's address names below `root`, lexically; a refusal when it names none.
function requestedPath(root, url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
    } catch {
        // An address that is no URL, or escapes that decode to no text.
        throw refusal(400);
    }
    // No file name holds a NUL; the file system calls throw on one.
    if (name.includes('\0')) throw refusal(400);
    const file = path.join(root, name);
    if (!inside(root, file)) throw refusal(403);
    return file;
}

// The real path of `file`, a folder's index.html in place of the folder, when it lies inside
// `realRoot`: a symbolic link out of the site serves nothing of what it points to.
async function realFile(realRoot, file) {
    let real;
    try {
        real = await fs.promises.realpath(file);
        if (inside(realRoot, real) && (await fs.promises.stat(real)).isDirectory()) {
            real = await fs.promises.realpath(path.join(real, 'index.html'));
        }
    } catch {
        throw refusal(404);
    }
    if (!inside(realRoot, real)) throw refusal(403);
    return real;
}

// The regular file `real`, open, and its size. Opened without blocking, so that a FIFO put there
// since it was looked at does not hold the server, and checked once open.
async function openRegularFile(real) {
    let handle;
    try {
        handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW);
    } catch (error) {
        throw refusal(error.code === 'EACCES' ? 403 : 404);
    }
    try {
        const stats = await handle.stat();
        if (!stats.isFile()) throw refusal(403);
        return {handle, size: stats.size};
    } catch (error) {
        await handle.close();
        throw error;
    }
}

function refuse(request, response, status) {
    response.writeHead(status, {'Content-Type': 'text/plain'}).end(request.method === 'HEAD' ? undefined : `${REASONS[status]}\n`);
}

async function answer(root, realRoot, request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, {Allow: ALLOWED, 'Content-Type': 'text/plain'}).end(`${REASONS[405]}\n`);
        return;
    }
    let real;
    let file;
    try {
        real = await realFile(realRoot, requestedPath(root, request.url));
        file = await openRegularFile(real);
    } catch (error) {
        // What else fails on the way (a file removed meanwhile, one that cannot be read) is not found.
        refuse(request, response, error?.refusal ?? 404);
        return;
    }
    const type = TYPES[path.extname(real)] ?? 'application/octet-stream';
    response.writeHead(200, {'Content-Type': type, 'Content-Length': file.size, 'Cache-Control': 'no-cache'});
    if (request.method === 'HEAD' || file.size === 0) {
        await file.handle.close();
        response.end();
        return;
    }
    // The stream closes the file, and reads no further than the size sent.
    await pipeline(exactly(file.size, file.handle.createReadStream({start: 0, end: file.size - 1})), response);
}

// The chunks of `stream`, and a failure after them when they come to less than `size`: a file that
// shrank meanwhile then cuts the connection, so that the client sees that the answer is short
// rather than taking the next one for the rest of it.
async function* exactly(size, stream) {
    let length = 0;
    for await (const chunk of stream) {
        length += chunk.length;
        yield chunk;
    }
    if (length !== size) throw new Error(`the file shrank from ${size} to ${length} bytes`);
}

// A CONNECT's refusal, written on the connection itself once its answers before it are: node has
// handed it over, and nothing on it is HTTP any more, so it ends there. What the client sends
// meanwhile is read and dropped, and a client that keeps it open loses it after a while.
function refuseConnect(socket) {
    const body = `${REASONS[405]}\n`;
    socket.on('error', () => socket.destroy());
    socket.setTimeout(10000, () => socket.destroy());
    socket.resume();
    socket.end(`HTTP/1.1 405 Method Not Allowed\r\nAllow: ${ALLOWED}\r\nContent-Type: text/plain\r\n` +
               `Content-Length: ${body.length}\r\nConnection: close\r\n\r\n${body}`);
}

// Serves `dir` on `port`; resolves to the server once it listens (server.address().port).
export async function startServer(dir, port = 8080) {
    const root = path.resolve(dir);
    const realRoot = await fs.promises.realpath(root);
    const turns = createTurns();
    const server = http.createServer((request, response) => {
        inTurn(turns, request.socket, () => answer(root, realRoot, request, response)
            .then(() => finished(response))
            .catch(() => {
                // Only a response that could not be written gets here: the connection goes.
                response.destroy();
            }));
    });
    server.on('connect', (request, socket) => inTurn(turns, socket, () => refuseConnect(socket)));
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [dir, port] = process.argv.slice(2);
    if (!dir) {
        console.error('usage: node web/serve.mjs DIR [PORT]');
        process.exit(2);
    }
    const server = await startServer(dir, port === undefined ? 8080 : Number(port));
    console.log(`Serving ${dir} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
