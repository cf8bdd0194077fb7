// The first scene's pictures prepared from the data package before the module runs: their
// sizes in device pixels rounded as the module rounds them, one item per picture and size
// with its tints, and only the listed pictures decoded, each from its own bytes.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { itemsAt, pixelsOf, prepareEarly } from '../../src/frontends/web/site/early_pictures.js';
import { MISSING } from '../../src/frontends/web/site/pictures.js';

test('a logical size becomes device pixels as the module reckons them, in floats, to the nearest', () => {
  // [logical, scale, pixels]: the float product, not the decimal one, decides a half.
  const f = Math.fround;
  for (const [logical, scale, pixels] of [
    [1280, f(1688 / 1280), 1688],
    [307.200012, f(780 / 720), 333],
    [294.787872, f(780 / 720), 319],
    [96, f(780 / 720), 104],
    [0.5, 1, 1],  // a half rounds up
    [0.4, 1, 0],
  ]) {
    const expected = Math.floor(f(logical) * f(scale) + 0.5);
    assert.equal(pixelsOf(logical, scale), expected, `${logical} at ${scale}`);
    assert.equal(expected, pixels, `${logical} at ${scale} by hand`);
  }
});

test('the list becomes one item per picture and size, with every tint it is drawn in', () => {
  const table = {
    scene: 7,
    pictures: [
      ['button', 100, 40, 255, 255, 255],
      ['button', 100, 40, 191, 191, 191],
      ['button', 100.4, 40, 255, 255, 255],  // the same device size at scale 1
      ['plate', 50, 50, 255, 255, 255],
      ['speck', 0.2, 10, 255, 255, 255],  // under a device pixel: not prepared
    ],
    files: {},
  };
  assert.deepEqual(itemsAt(table, 1), [
    { name: 'button', w: 100, h: 40, tints: [[255, 255, 255], [191, 191, 191], [255, 255, 255]] },
    { name: 'plate', w: 50, h: 50, tints: [[255, 255, 255]] },
  ]);
  assert.deepEqual(itemsAt(table, 2).map((i) => [i.name, i.w, i.h]),
    [['button', 200, 80], ['button', 201, 80], ['plate', 100, 100]], 'at scale 2 the second button size is its own');
});

test('each listed picture is decoded from its own bytes of the package and prepared once', async () => {
  const data = new TextEncoder().encode('....<svg a/>..<svg b/>...').buffer;
  const decoded = [];
  const prepared = [];
  const images = new Map();
  const pictures = {
    images,
    decode(name, bytes) {
      decoded.push([name, new TextDecoder().decode(bytes)]);
      images.set(name, name === 'broken' ? MISSING : { name });
      return Promise.resolve();
    },
    isPrepared: (name, w, h) => prepared.some((p) => p[0] === name && p[1] === w && p[2] === h),
    prepare: (name, img, w, h, tints) => prepared.push([name, w, h, tints.length]),
  };
  const table = {
    scene: 3,
    pictures: [
      ['a', 10, 10, 255, 255, 255], ['a', 10, 10, 255, 0, 0], ['b', 5, 5, 255, 255, 255],
      ['broken', 5, 5, 255, 255, 255], ['absent', 5, 5, 255, 255, 255],
    ],
    files: { a: [4, 12], b: [14, 22], broken: [0, 4] },
  };
  const done = await prepareEarly(pictures, table, data, 2);
  assert.deepEqual(decoded, [['a', '<svg a/>'], ['b', '<svg b/>'], ['broken', '....']]);
  assert.deepEqual(prepared, [['a', 20, 20, 2], ['b', 10, 10, 1]], 'a missing or absent picture is left to the module');
  assert.deepEqual(done, { scene: 3, scale: 2, decoded: 3, prepared: 2 });
  assert.deepEqual(await prepareEarly(pictures, table, data, 2).then((d) => d.prepared), 0, 'nothing twice');
});
