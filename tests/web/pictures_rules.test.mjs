// The picture and label caches: surfaces kept while drawn and dropped once unused, pictures
// decoded once from the game's files (or marked missing), decoded ahead a few at a time, and
// rasterised once per size and tint.

import { test, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { fakeDocument } from './page_fakes.mjs';
import { AgingCache } from '../../src/frontends/web/site/surfaces.js';
import { Pictures, MISSING } from '../../src/frontends/web/site/pictures.js';

test('a cached surface is made once and reused; a surface that could not be made is tried again', () => {
  const cache = new AgingCache(3000);
  let makes = 0;
  const make = () => ({ n: ++makes });
  const a = cache.get('a', 0, make);
  assert.equal(cache.get('a', 10, make), a);
  assert.equal(makes, 1);
  assert.notEqual(cache.get('b', 10, make), a);
  let nulls = 0;
  assert.equal(cache.get('none', 0, () => (nulls++, null)), null);
  assert.equal(cache.get('none', 0, () => (nulls++, null)), null);
  assert.equal(nulls, 2, 'nothing was kept for it');
});

test('a surface not drawn for longer than the age limit is dropped; sweeps come about once a second', () => {
  const cache = new AgingCache(3000);
  let makes = 0;
  const make = () => ({ n: ++makes });
  cache.get('old', 1000, make);
  cache.get('kept', 1000, make);
  cache.get('kept', 3500, make);   // drawn again later
  cache.sweep(4000);               // 'old' is exactly 3000 ms old: still kept
  assert.equal(cache.entries.size, 2);
  cache.sweep(4500);               // less than a second after the last sweep: not looked at
  assert.equal(cache.entries.size, 2);
  cache.sweep(5000);
  assert.deepEqual([...cache.entries.keys()], ['kept']);
  cache.get('old', 5000, make);
  assert.equal(makes, 3, 'a dropped surface is made again when drawn');
  cache.sweep(9000);
  assert.equal(cache.entries.size, 0);
  cache.get('x', 9000, make);
  cache.clear();
  assert.equal(cache.entries.size, 0);
});

// Image stand-in: "decodes" in a later task, failing for bytes that are not an SVG document.
class FakeImage {
  static made = [];

  constructor() {
    FakeImage.made.push(this);
  }

  set src(url) {
    this.url = url;
    blobs.get(url).then((text) => (text.startsWith('<svg') ? this.onload() : this.onerror(new Error('bad'))));
  }
}

let blobs;
let revoked;
let warnings;

beforeEach(() => {
  FakeImage.made = [];
  globalThis.Image = FakeImage;
  blobs = new Map();
  revoked = [];
  let n = 0;
  mock.method(URL, 'createObjectURL', (blob) => {
    const url = `blob:${++n}`;
    assert.equal(blob.type, 'image/svg+xml', 'a browser shows an SVG image only with its type');
    blobs.set(url, blob.text());
    return url;
  });
  mock.method(URL, 'revokeObjectURL', (url) => revoked.push(url));
  warnings = [];
  mock.method(console, 'warn', (...a) => warnings.push(a.join(' ')));
});

afterEach(() => {
  mock.restoreAll();
  mock.timers.reset();
  delete globalThis.Image;
});

function fakeFs(files) {
  const reads = [];
  return {
    reads,
    readFile(path) {
      reads.push(path);
      if (!(path in files)) throw new Error('ENOENT');
      return new TextEncoder().encode(files[path]);
    },
    readdir(path) {
      if (path !== '/data/art/') throw new Error('ENOENT');
      return ['.', '..', ...Object.keys(files).map((p) => p.slice('/data/art/'.length))];
    },
  };
}

// Lets the blob reads and image "decodes" settle.
async function settle() {
  for (let i = 0; i < 5; i++) await new Promise((r) => setImmediate(r));
}

test('a picture is read once, is null while it decodes, then the decoded image', async () => {
  const fs = fakeFs({ '/data/art/cat.svg': '<svg/>' });
  const pictures = new Pictures(fs);
  assert.equal(pictures.image('cat'), null);
  assert.equal(pictures.image('cat'), null);
  const done = pictures.load('cat');
  await settle();
  await done;
  assert.equal(pictures.image('cat'), FakeImage.made[0]);
  assert.equal(FakeImage.made.length, 1);
  assert.deepEqual(fs.reads, ['/data/art/cat.svg']);
  assert.deepEqual(revoked, [FakeImage.made[0].url], 'the file\'s blob is let go once decoded');
  assert.deepEqual(warnings, []);
});

test('a picture a drawing had to skip asks for a drawing once it is ready; one decoded ahead does not', async () => {
  const fs = fakeFs({ '/data/art/cat.svg': '<svg/>', '/data/art/dog.svg': '<svg/>' });
  const pictures = new Pictures(fs);
  const told = [];
  pictures.onLoaded = (name) => told.push(name);
  assert.equal(pictures.image('cat'), null, 'skipped by this drawing');
  assert.equal(pictures.image('cat'), null, 'and the next');
  pictures.load('dog');  // decoded ahead: no drawing waits for it
  await settle();
  assert.deepEqual(told, ['cat'], 'told once, only for what a drawing skipped');
  pictures.image('cat');
  pictures.image('dog');
  await settle();
  assert.deepEqual(told, ['cat']);
});

test('a picture with no file, or one the browser cannot show, is missing and named in a warning', async () => {
  const pictures = new Pictures(fakeFs({ '/data/art/broken.svg': 'not a picture' }));
  assert.equal(pictures.image('nosuch'), MISSING, 'no file: missing at once');
  assert.match(warnings[0], /"nosuch".*no file \/data\/art\/nosuch\.svg/);
  assert.equal(pictures.image('broken'), null);
  await settle();
  assert.equal(pictures.image('broken'), MISSING);
  assert.match(warnings[1], /"broken".*not a picture/);
  assert.equal(revoked.length, 1, 'its blob is let go too');
  assert.equal(pictures.image('nosuch'), MISSING);
  assert.equal(warnings.length, 2, 'each is named once');
});

test('the art folder is decoded ahead a few pictures at a time, skipping what is known', async () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  const files = {};
  for (const n of ['a', 'b', 'c', 'd', 'e']) files[`/data/art/${n}.svg`] = '<svg/>';
  const fs = fakeFs(files);
  const pictures = new Pictures(fs);
  pictures.image('b');
  pictures.preloadAll(50, 2);
  assert.equal(fs.reads.length, 1, 'nothing more before the first step');
  mock.timers.tick(50);
  assert.deepEqual(fs.reads, ['/data/art/b.svg', '/data/art/a.svg'], 'a, and b was already known');
  mock.timers.tick(50);
  assert.equal(fs.reads.length, 4);
  mock.timers.tick(50);
  assert.equal(fs.reads.length, 5);
  mock.timers.tick(500);
  assert.equal(fs.reads.length, 5, 'done: no more steps');
  await settle();
  for (const n of ['a', 'b', 'c', 'd', 'e']) assert.ok(pictures.image(n) instanceof FakeImage, n);
});

test('without an art folder nothing is decoded ahead', () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  const fs = fakeFs({});
  fs.readdir = () => { throw new Error('ENOENT'); };
  new Pictures(fs).preloadAll();
  mock.timers.tick(1000);
  assert.deepEqual(fs.reads, []);
});

test('a picture is rasterised once per size and tint; a tint keeps the picture\'s own alpha', () => {
  const made = fakeDocument();
  const pictures = new Pictures(fakeFs({}));
  const img = { image: true };
  const plain = pictures.raster('cat', img, 100, 50, 255, 255, 255, 0);
  assert.equal(pictures.raster('cat', img, 100, 50, 255, 255, 255, 10), plain);
  assert.deepEqual([plain.width, plain.height], [100, 50]);
  assert.deepEqual(plain.context.calls, [{ op: 'drawImage', args: [img, 0, 0, 100, 50], composite: undefined }]);

  const tinted = pictures.raster('cat', img, 100, 50, 255, 128, 0, 0);
  assert.notEqual(tinted, plain);
  assert.deepEqual(tinted.context.calls.map((c) => [c.op, c.composite, c.fill]), [
    ['drawImage', undefined, undefined],
    ['fillRect', 'multiply', 'rgb(255,128,0)'],
    ['drawImage', 'destination-in', undefined],
  ]);
  for (const [w, h] of [[101, 50], [100, 51]]) {
    assert.notEqual(pictures.raster('cat', img, w, h, 255, 255, 255, 0), plain, `${w} x ${h}`);
  }
  assert.notEqual(pictures.raster('dog', img, 100, 50, 255, 255, 255, 0), plain);
  assert.equal(made.length, 5);
});

test('a picture larger than 4096 device pixels a side is rasterised at 4096 on that side', () => {
  fakeDocument();
  const pictures = new Pictures(fakeFs({}));
  const big = pictures.raster('sky', {}, 9000, 300, 255, 255, 255, 0);
  assert.deepEqual([big.width, big.height], [4096, 300]);
  assert.equal(pictures.raster('sky', {}, 5000, 300, 255, 255, 255, 0), big, 'every size past the limit shares it');
});

test('pictures handed over as bytes decode without a file system, once, sharing a decoding under way', async () => {
  const pictures = new Pictures();
  const bytes = new TextEncoder().encode('<svg/>');
  const first = pictures.decode('cat', bytes);
  assert.equal(pictures.image('cat'), null, 'decoding');
  assert.equal(pictures.decode('cat', bytes), first, 'a second hand-over waits for the same decoding');
  pictures.fs = fakeFs({ '/data/art/cat.svg': '<svg/>' });
  assert.equal(pictures.load('cat'), first, 'and so does a load from the files');
  await first;
  assert.equal(pictures.image('cat'), FakeImage.made[0]);
  assert.equal(FakeImage.made.length, 1);
  assert.deepEqual(pictures.fs.reads, [], 'the file was not read again');
});

test('while the later pictures are on their way, one with no file waits for them instead of going missing', async () => {
  const files = {};
  const fs = fakeFs(files);
  const pictures = new Pictures(fs);
  pictures.artPending = true;
  const told = [];
  pictures.onLoaded = (name) => told.push(name);
  assert.equal(pictures.image('dog'), null, 'waits');
  assert.equal(pictures.image('dog'), null, 'and is not read again each frame');
  assert.equal(pictures.image('gone'), null);
  assert.equal(fs.reads.length, 2);
  assert.deepEqual(warnings, []);
  files['/data/art/dog.svg'] = '<svg/>';  // the later pictures, without "gone"
  pictures.artArrived();
  await settle();
  assert.ok(pictures.image('dog') instanceof FakeImage);
  assert.deepEqual(told, ['dog'], 'the drawing that skipped it is asked for again');
  assert.equal(pictures.image('gone'), MISSING, 'one that did not come is missing then');
  assert.equal(warnings.length, 1);
});

test('prepared rasters are found by size and tint; those no list wants any more are let go', () => {
  fakeDocument();
  const pictures = new Pictures(fakeFs({}));
  const img = { image: true };
  const base = pictures.prepare('cat', img, 100, 50, [[255, 255, 255], [255, 96, 96]]);
  pictures.prepare('cat', img, 200, 100);
  pictures.prepare('dog', img, 10, 10);
  // [w, h, r, g, b, prepared]
  for (const [w, h, r, g, b, prepared] of [
    [100, 50, 255, 255, 255, true], [100, 50, 255, 96, 96, true], [100, 50, 96, 255, 96, false],
    [200, 100, 255, 255, 255, true], [200, 100, 255, 96, 96, false], [100, 51, 255, 255, 255, false],
  ]) {
    assert.equal(pictures.isPrepared('cat', w, h, r, g, b), prepared, `${w} x ${h} in ${r},${g},${b}`);
  }
  assert.equal(pictures.raster('cat', img, 100, 50, 255, 255, 255, 0), base);
  const red = pictures.raster('cat', img, 100, 50, 255, 96, 96, 0);
  assert.notEqual(red, base);
  assert.equal(pictures.raster('cat', img, 100, 50, 255, 96, 96, 5), red);
  assert.equal(pictures.rasterisedOnFrame + pictures.tintedOnFrame, 0, 'no frame made any of them');
  assert.equal(pictures.standIn('cat', 190, 90).width, 200, 'the nearest size stands in');
  pictures.keepPrepared(new Set(['cat|200x100']));
  assert.deepEqual([pictures.isPrepared('cat', 100, 50), pictures.isPrepared('cat', 100, 50, 255, 96, 96)], [false, false]);
  assert.ok(pictures.isPrepared('cat', 200, 100));
  assert.equal(pictures.isPrepared('dog', 10, 10), false);
  assert.equal(pictures.standIn('dog', 10, 10), null);
});
