// Serves the built site on 127.0.0.1 only: node web/serve.mjs DIR [PORT].
// A file's brotli or gzip copy (FILE.br, FILE.gz, which the build writes)
// goes to a browser that accepts it, as long as the copy is not older than
// the file. Also imported by the tests, which serve it on a free port for
// their run.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.scr': 'image/x-ega-scr',
};

// The encodings that the request accepts, best first, of those we have.
function acceptedEncodings(request) {
  const header = String(request.headers['accept-encoding'] || '');
  const accepted = new Set(header.split(',').map((part) => {
    const [name, ...parameters] = part.trim().split(';');
    const refused = parameters.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p));
    return refused ? '' : name.trim().toLowerCase();
  }));
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

// The copy to send: [path, encoding or null].
async function chooseCopy(file, request) {
  const original = await fs.stat(file);
  for (const [encoding, suffix] of acceptedEncodings(request)) {
    try {
      const copy = await fs.stat(file + suffix);
      if (copy.mtimeMs >= original.mtimeMs) return [file + suffix, encoding];
    } catch { /* no such copy */ }
  }
  return [file, null];
}

// Resolves to the listening server; port 0 picks a free one.
export function serve(root, port = 0) {
  const top = path.resolve(root);
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.join(top, decodeURIComponent(url.pathname));
    if (!file.startsWith(top + path.sep) && file !== top) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    try {
      const [sent, encoding] = await chooseCopy(file, request);
      const body = await fs.readFile(sent);
      const headers = {
        'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root = 'build-web/site', port = '8000'] = process.argv.slice(2);
  const server = await serve(root, Number(port));
  console.log(`scrview: http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}
