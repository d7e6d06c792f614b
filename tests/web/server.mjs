// A static file server for the web build: for a test, on 127.0.0.1 and a port the system picks,
// closed by the caller; for scripts/run --web, on the port and address it asks for.
//
// It sends what a good static host sends: the build's precompressed copy (NAME.br, NAME.gz) when
// the browser takes that encoding, a year of caching for files whose name carries a content hash
// and none for the rest (the page, its service worker, the manifest), an ETag answered with 304.
// A request it cannot make sense of gets 400 and the server goes on serving.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
};

// velmora.0123456789abcdef.wasm: the build names a file by its content, so it never changes.
export const HASHED_NAME = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
const YEAR = 'public, max-age=31536000, immutable';
const ALWAYS_ASK = 'no-cache';

// What the request's Accept-Encoding allows, best first; q=0 refuses an encoding.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return ['br', 'gzip'].filter((encoding) => accepted.has(encoding) || accepted.has('*'));
}

// The file a path names inside base, or null when it names none (or lies outside base).
function fileFor(base, pathname) {
  const file =
      path.resolve(base, '.' + (pathname.endsWith('/') ? pathname + 'index.html' : pathname));
  if (!file.startsWith(base + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch (error) {
    return null;
  }
}

// Content hashes for ETags, kept while the file's size and time stay the same.
const tags = new Map();
function etagOf(file, stat) {
  const key = `${file}:${stat.size}:${stat.mtimeMs}`;
  if (!tags.has(key)) {
    tags.set(
        key, crypto.createHash('sha1').update(fs.readFileSync(file)).digest('hex').slice(0, 20));
  }
  return tags.get(key);
}

// Headers set one by one, so that the request's log line can read them back.
function answer(response, status, headers = {}) {
  for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
  response.writeHead(status);
}

function respond(request, response, base) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    answer(response, 405, {Allow: 'GET, HEAD'});
    return response.end();
  }
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch (error) {
    answer(response, 400, {'Content-Type': 'text/plain; charset=utf-8'});
    return response.end('malformed address\n');
  }
  if (pathname.includes('\0')) {
    answer(response, 400, {'Content-Type': 'text/plain; charset=utf-8'});
    return response.end('malformed address\n');
  }
  const file = fileFor(base, pathname);
  if (!file) {
    // Map files may be fetched by a page from another address (?data=URL), misses included.
    answer(response, 404, {'Access-Control-Allow-Origin': '*'});
    return response.end();
  }
  let sent = file;
  let encoding = null;
  for (const candidate of acceptedEncodings(request.headers['accept-encoding'])) {
    const suffix = candidate === 'br' ? '.br' : '.gz';
    if (fs.existsSync(file + suffix)) {
      sent = file + suffix;
      encoding = candidate;
      break;
    }
  }
  const stat = fs.statSync(sent);
  const etag = `"${etagOf(sent, stat)}${encoding ? '-' + encoding : ''}"`;
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': HASHED_NAME.test(file) ? YEAR : ALWAYS_ASK,
    'ETag': etag,
    'Vary': 'Accept-Encoding',
    'Access-Control-Allow-Origin': '*',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  const asked = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim());
  if (asked.includes(etag) || asked.includes('*')) {
    answer(response, 304, headers);
    return response.end();
  }
  headers['Content-Length'] = stat.size;
  answer(response, 200, headers);
  if (request.method === 'HEAD') return response.end();
  fs.createReadStream(sent).on('error', () => response.destroy()).pipe(response);
}

// log: called with one line per request answered (method, address, status, bytes of the body).
export function startServer(root, port = 0, host = '127.0.0.1', {log = null} = {}) {
  const base = path.resolve(root);
  const sockets = new Set();
  let closedBytes = 0;
  const server = http.createServer((request, response) => {
    if (log) {
      response.on('finish', () => {
        const length = response.getHeader('Content-Length');
        log(`${request.method} ${request.url} ${response.statusCode} ${length ?? 0}` +
            `${
                response.getHeader('Content-Encoding') ?
                    ' ' + response.getHeader('Content-Encoding') :
                    ''}`);
      });
    }
    try {
      respond(request, response, base);
    } catch (error) {
      if (log) log(`error answering ${request.url}: ${error.message}`);
      if (!response.headersSent) answer(response, 500);
      response.end();
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, host, () => {
      resolve({
        port: server.address().port,
        url: `http://127.0.0.1:${server.address().port}/`,
        // Every byte the server has written to its connections so far, headers included.
        bytesSent: () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, closedBytes),
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}
