// Label layout (line breaks and word wrapping) and the label rasters: their size, where each
// line is placed for each alignment, and when a raster is made again.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fakeDocument } from './page_fakes.mjs';
import { Labels, GAME_FONT } from '../../src/frontends/web/site/labels.js';

const CHAR = 10;  // every character is 10 px wide in these tests
const widthOf = (s) => s.length * CHAR;

test('layout breaks at newlines and wraps words to the width', () => {
  const cases = [
    // [text, wrapPx, lines]
    ['hello world', 0, ['hello world']],
    ['a\nb', 0, ['a', 'b']],
    ['a\n', 0, ['a', '']],
    ['one two three', 0, ['one two three']],
    ['one two three', 70, ['one two', 'three']],  // "one two" is exactly 70 px: it fits
    ['one two three', 69, ['one', 'two', 'three']],
    ['one two three', 1000, ['one two three']],
    ['aa bb\ncc dd', 30, ['aa', 'bb', 'cc', 'dd']],
    ['a\n\nb', 100, ['a', '', 'b']],
    ['', 100, ['']],
  ];
  for (const [text, wrapPx, lines] of cases) {
    assert.deepEqual(Labels.layout(text, wrapPx, widthOf), lines, `${JSON.stringify(text)} at ${wrapPx}`);
  }
});

test('a word wider than the wrap width keeps a line to itself, with no empty line before it', () => {
  assert.deepEqual(Labels.layout('enormousword', 30, widthOf), ['enormousword']);
  assert.deepEqual(Labels.layout('a enormousword b', 50, widthOf), ['a', 'enormousword', 'b']);
  assert.deepEqual(Labels.layout('a\nenormousword', 50, widthOf), ['a', 'enormousword']);
});

test('a line broken at a run of spaces does not end in a space, so it stays centred', () => {
  // [text, wrapPx, lines]
  for (const [text, wrapPx, lines] of [
    ['aaa  bbb', 40, ['aaa', 'bbb']],
    ['aaa   bbb', 50, ['aaa', 'bbb']],
    ['aaa  bbb', 30, ['aaa', 'bbb']],
    ['aa  bb', 100, ['aa  bb']],  // spaces within a line are kept as written
  ]) {
    assert.deepEqual(Labels.layout(text, wrapPx, widthOf), lines, `${JSON.stringify(text)} at ${wrapPx}`);
  }
});

function fillTexts(raster) {
  return raster.surface.context.calls.filter((c) => c.op === 'fillText');
}

test('a label raster is as wide as its widest line plus padding, one line height per line', () => {
  fakeDocument(CHAR);
  const labels = new Labels();
  const px = 20;
  const pad = Math.ceil(2 + px * 0.15);
  const one = labels.raster('abc', px, 1, 2, 3, 0, 0, 0);
  assert.equal(one.pad, pad);
  assert.equal(one.w, 3 * CHAR + 2 * pad);
  assert.equal(one.h, Math.ceil(px * 1.17) + 2 * pad);
  assert.equal(one.surface.width, one.w);
  assert.equal(one.surface.height, one.h);

  const three = labels.raster('a\nlongest\nab', px, 1, 2, 3, 0, 0, 0);
  assert.equal(three.w, 7 * CHAR + 2 * pad);
  assert.equal(three.h, Math.ceil(3 * px * 1.17) + 2 * pad);
  const drawn = fillTexts(three);
  assert.deepEqual(drawn.map((c) => c.text), ['a', 'longest', 'ab']);
  drawn.forEach((c, i) => assert.equal(c.y, pad + (i + 0.5) * px * 1.17, `line ${i} is centred in its row`));
  for (const c of drawn) {
    assert.equal(c.font, `bold ${px}px "${GAME_FONT}", "DejaVu Sans", Verdana, Arial, sans-serif`);
    assert.equal(c.fill, 'rgb(1,2,3)');
  }
});

test('each alignment places every line at its own edge or centre of the raster', () => {
  fakeDocument(CHAR);
  const labels = new Labels();
  for (const [align, textAlign, x] of [
    [0, 'left', (r) => r.pad],
    [1, 'center', (r) => r.w / 2],
    [2, 'right', (r) => r.w - r.pad],
  ]) {
    const r = labels.raster('wide line\nab', 16, 0, 0, 0, align, 0, 0);
    for (const c of fillTexts(r)) {
      assert.equal(c.align, textAlign, `align ${align}`);
      assert.equal(c.x, x(r), `align ${align}, line ${c.text}`);
    }
  }
});

test('a wrapped label is laid out at its wrap width', () => {
  fakeDocument(CHAR);
  const labels = new Labels();
  const r = labels.raster('one two three', 20, 0, 0, 0, 0, 70, 0);
  assert.deepEqual(fillTexts(r).map((c) => c.text), ['one two', 'three']);
  assert.equal(r.w, 70 + 2 * r.pad);
});

test('a label raster is never larger than 4096 device pixels a side', () => {
  fakeDocument(CHAR);
  const labels = new Labels();
  const r = labels.raster('x'.repeat(1000), 20, 0, 0, 0, 0, 0, 0);
  assert.equal(r.w, 4096);
  const tall = labels.raster(Array(300).fill('x').join('\n'), 20, 0, 0, 0, 0, 0, 0);
  assert.equal(tall.h, 4096);
});

test('an empty label has no raster', () => {
  const made = fakeDocument(CHAR);
  const labels = new Labels();
  assert.equal(labels.raster('', 20, 0, 0, 0, 0, 0, 0), null);
  assert.equal(made.length, 1, 'only the measuring surface was made');
});

test('a label is rasterised once per text, size, colour, alignment and wrap, until the font changes', () => {
  const made = fakeDocument(CHAR);
  const labels = new Labels();
  const args = ['Play', 20, 10, 20, 30, 1, 0];
  const first = labels.raster(...args, 0);
  assert.equal(labels.raster(...args, 100), first, 'the same label is reused');
  const variants = [
    ['Play!', 20, 10, 20, 30, 1, 0],
    ['Play', 21, 10, 20, 30, 1, 0],
    ['Play', 20, 11, 20, 30, 1, 0],
    ['Play', 20, 10, 20, 31, 1, 0],
    ['Play', 20, 10, 20, 30, 2, 0],
    ['Play', 20, 10, 20, 30, 1, 200],
  ];
  for (const v of variants) assert.notEqual(labels.raster(...v, 0), first, `${v} is a label of its own`);
  const before = made.length;
  labels.fontChanged();
  const again = labels.raster(...args, 200);
  assert.notEqual(again, first, 'drawn again in the game font');
  assert.equal(made.length, before + 1);
  assert.equal(labels.raster(...args, 300), again);
});
