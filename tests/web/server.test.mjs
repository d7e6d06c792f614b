// The dev server that scripts/run --web starts, on a small site of its own: what it sends for
// each kind of file and request, and that a hostile request never stops it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import zlib from 'node:zlib';

import {startServer} from './server.mjs';

let root;
let server;
const logged = [];
const script = 'console.log("velmora");\n'.repeat(50);

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-server-'));
  fs.mkdirSync(path.join(root, 'site'));
  const site = path.join(root, 'site');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>page');
  fs.writeFileSync(path.join(site, 'sw.js'), 'self.x = 1;');
  fs.writeFileSync(path.join(site, 'velmora.0123456789abcdef.js'), script);
  fs.writeFileSync(
      path.join(site, 'velmora.0123456789abcdef.js.br'), zlib.brotliCompressSync(script));
  fs.writeFileSync(path.join(site, 'velmora.0123456789abcdef.js.gz'), zlib.gzipSync(script));
  fs.writeFileSync(path.join(root, 'secret.txt'), 'outside the site');
  server = await startServer(site, 0, '127.0.0.1', {log: (line) => logged.push(line)});
});

after(async () => {
  await server?.close();
  fs.rmSync(root, {recursive: true, force: true});
});

// A raw request: the path goes out exactly as written, unlike fetch, which would tidy it.
function get(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const request =
        http.request({host: '127.0.0.1', port: server.port, path: rawPath, headers}, (response) => {
          const chunks = [];
          response.on('data', (chunk) => chunks.push(chunk));
          response.on('end', () => resolve({
                               status: response.statusCode,
                               headers: response.headers,
                               body: Buffer.concat(chunks)
                             }));
        });
    request.on('error', reject);
    request.end();
  });
}

describe('the dev server', () => {
  test('refuses malformed and escaping addresses and goes on serving', async () => {
    const cases = [
      ['/%E0%A4%A', 400],
      ['/%', 400],
      ['/index.html%00.js', 400],
      ['/../secret.txt', 404],
      ['/..%2fsecret.txt', 404],
      ['/%2e%2e/secret.txt', 404],
      ['/missing.js', 404],
      ['/', 200],
    ];
    for (const [address, status] of cases) {
      const answer = await get(address);
      assert.equal(answer.status, status, address);
      assert.ok(!answer.body.includes('outside the site'), address);
      assert.equal((await get('/index.html')).status, 200, `after ${address}`);
    }
  });

  test('sends the precompressed copy the browser takes', async () => {
    const cases = [
      ['gzip, deflate, br', 'br', (body) => zlib.brotliDecompressSync(body)],
      ['gzip, br;q=0', 'gzip', (body) => zlib.gunzipSync(body)],
      ['GZIP', 'gzip', (body) => zlib.gunzipSync(body)],
      ['', undefined, (body) => body],
      ['identity', undefined, (body) => body],
    ];
    for (const [accept, encoding, decode] of cases) {
      const answer = await get('/velmora.0123456789abcdef.js', {'Accept-Encoding': accept});
      assert.equal(answer.headers['content-encoding'], encoding, accept);
      assert.equal(answer.headers['content-type'], 'text/javascript', accept);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, accept);
      assert.equal(decode(answer.body).toString(), script, accept);
      assert.match(answer.headers.vary, /Accept-Encoding/);
    }
    // A file without a compressed copy goes as it is, whatever the browser takes.
    const page = await get('/index.html', {'Accept-Encoding': 'br, gzip'});
    assert.equal(page.headers['content-encoding'], undefined);
    assert.equal(page.body.toString(), '<!doctype html>page');
  });

  test(
      'caches hashed files for a year, the page and the worker never, and answers 304',
      async () => {
        const cases = [
          ['/velmora.0123456789abcdef.js', /max-age=31536000/],
          ['/', /^no-cache$/],
          ['/index.html', /^no-cache$/],
          ['/sw.js', /^no-cache$/],
        ];
        for (const [address, caching] of cases) {
          for (const accept of ['br', '']) {
            const first = await get(address, {'Accept-Encoding': accept});
            assert.match(first.headers['cache-control'], caching, address);
            assert.ok(first.headers.etag, address);
            const again = await get(
                address, {'Accept-Encoding': accept, 'If-None-Match': first.headers.etag});
            assert.equal(again.status, 304, address);
            assert.equal(again.body.length, 0, address);
            // The tag names one encoding's bytes: it does not fit the other's.
            const other = await get(
                address,
                {'Accept-Encoding': accept ? '' : 'br', 'If-None-Match': first.headers.etag});
            assert.equal(other.status, address.includes('0123') ? 200 : 304, address);
          }
        }
        const changed = await get('/index.html', {'If-None-Match': '"stale"'});
        assert.equal(changed.status, 200);
      });

  test('logs one line per request', async () => {
    logged.length = 0;
    await get('/index.html');
    await get('/%E0%A4%A');
    await get('/missing');
    // The server writes its line once the answer has left, which may be just after it arrived.
    for (let i = 0; i < 50 && !/missing/.test(logged.at(-1)); ++i) {
      await new Promise((done) => setTimeout(done, 10));
    }
    const lines = logged.slice(-3);
    assert.match(lines[0], /^GET \/index\.html 200 19$/);
    assert.match(lines[1], /^GET \/%E0%A4%A 400 /);
    assert.match(lines[2], /^GET \/missing 404 /);
    assert.equal(logged.filter((line) => /\/missing/.test(line)).length, 1);
  });
});
