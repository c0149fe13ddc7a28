// A small static file server for the built site, on this machine only (127.0.0.1).
//   node web/serve.mjs DIR [PORT]      (PORT 8080 by default; 0 takes any free port)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.bf': 'text/plain; charset=utf-8',
};

// Serves `dir` on `port`; resolves to the server once it listens (server.address().port).
export function startServer(dir, port = 8080) {
    const root = path.resolve(dir);
    const server = http.createServer((request, response) => {
        let file;
        try {
            file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        } catch {
            // An address that is no URL, or escapes that decode to no text: one bad request.
            response.writeHead(400).end();
            return;
        }
        if (file !== root && !file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
                return;
            }
            const type = TYPES[path.extname(file)] ?? 'application/octet-stream';
            response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-cache'}).end(data);
        });
    });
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
