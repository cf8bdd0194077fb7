// scripts/serve-web.sh serves the site as a real host should: the build's brotli and gzip
// copies to a browser that accepts them, each unpacking to its file, with the file's own type
// (application/wasm for the module), Vary: Accept-Encoding, and cache headers.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { repo, site } from './support.mjs';

let server;
let base;

before(async () => {
  // Port 0: the server takes a free one and says which.
  server = spawn(path.join(repo, 'scripts', 'serve-web.sh'), ['0', site], {
    env: { ...process.env, WR_SERVE_QUIET: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  base = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve(m[1].replace('//localhost', '//127.0.0.1'));
    });
    server.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}) before serving`)));
  });
});

after(() => {
  server?.kill();
});

// A raw GET (no unpacking on the way): { status, headers, body }.
function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    request(new URL(name, base), { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const unpack = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test('each file comes packed as the browser accepts, and unpacks to the file', async () => {
  const files = [
    ['whisker-run.wasm', 'application/wasm'],
    ['whisker-run.data', 'application/octet-stream'],
    ['whisker-run.js', 'text/javascript'],
    ['whisker-run-art.json', 'application/json'],
    ['', 'text/html'],  // the folder: its index.html
  ];
  // [Accept-Encoding, the encoding sent]
  const accepts = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['identity', undefined],
    [undefined, undefined],
  ];
  for (const [name, type] of files) {
    const file = readFileSync(path.join(site, name || 'index.html'));
    for (const [accept, encoding] of accepts) {
      const what = `${name || '/'} with Accept-Encoding ${accept}`;
      const res = await get(name, accept === undefined ? {} : { 'Accept-Encoding': accept });
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], encoding, what);
      assert.ok(res.headers['content-type'].startsWith(type), `${what}: ${res.headers['content-type']}`);
      assert.equal(res.headers.vary, 'Accept-Encoding', what);
      assert.ok(res.headers['cache-control'], `${what} says how to cache it`);
      assert.equal(Number(res.headers['content-length']), res.body.length, what);
      assert.ok(unpack[encoding](res.body).equals(file), `${what} unpacks to the file`);
      if (encoding) assert.ok(res.body.length < file.length * 0.6, `${what} is packed (${res.body.length} of ${file.length})`);
    }
  }
});

test('an unchanged file is not sent again, and a packed copy is never served by its own name', async () => {
  const first = await get('whisker-run.wasm', { 'Accept-Encoding': 'br' });
  const again = await get('whisker-run.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const plain = await get('whisker-run.wasm');
  assert.notEqual(plain.headers.etag, first.headers.etag, 'the packed and the plain copy are told apart');
  assert.equal((await get('whisker-run.wasm.br')).status, 404);
  assert.equal((await get('../CMakeCache.txt')).status, 404, 'nothing outside the site');
});
