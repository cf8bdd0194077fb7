// The canvas backing store (CSS size x device pixel ratio, the ratio at most 2), when it is
// measured again, the upright-phone hint in the bar above the game, and pointer positions.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { FakeElement } from './page_fakes.mjs';
import { CanvasSize } from '../../src/frontends/web/site/canvas_size.js';

class FakeQuery extends EventTarget {
  constructor(media) {
    super();
    this.media = media;
    this.listeners = 0;
  }

  addEventListener(type, fn) {
    this.listeners++;
    super.addEventListener(type, fn);
  }

  removeEventListener(type, fn) {
    this.listeners--;
    super.removeEventListener(type, fn);
  }
}

let queries;
let observers;
let canvas;
let hint;
let rect;

beforeEach(() => {
  globalThis.window = Object.assign(new EventTarget(), { devicePixelRatio: 1, visualViewport: new EventTarget() });
  queries = [];
  globalThis.matchMedia = (media) => {
    const q = new FakeQuery(media);
    queries.push(q);
    return q;
  };
  observers = [];
  globalThis.ResizeObserver = class {
    constructor(callback) {
      this.callback = callback;
      observers.push(this);
    }

    observe(target) {
      this.target = target;
    }
  };
  rect = { left: 0, top: 0, width: 1280, height: 720 };
  canvas = { width: 300, height: 150, reads: 0, getBoundingClientRect: () => (canvas.reads++, { ...rect }) };
  hint = new FakeElement();
});

test('the backing store is the CSS size times the device pixel ratio, the ratio at most 2', () => {
  // [CSS width, CSS height, devicePixelRatio, backing width, backing height]
  for (const [w, h, ratio, bw, bh] of [
    [640, 360, 1, 640, 360],
    [640, 360, 1.5, 960, 540],
    [640, 360, 2, 1280, 720],
    [640, 360, 3, 1280, 720],
    [640, 360, undefined, 640, 360],
    [100.4, 50.6, 1, 100, 51],
    [0, 0, 2, 1, 1],
  ]) {
    window.devicePixelRatio = ratio;
    rect = { left: 0, top: 0, width: w, height: h };
    const size = new CanvasSize(canvas, hint);
    size.apply();
    assert.deepEqual([canvas.width, canvas.height], [bw, bh], `${w} x ${h} at ${ratio}`);
  }
});

test('the size is measured again only after something marked it, and reports only real changes', () => {
  const size = new CanvasSize(canvas, hint);
  assert.equal(size.apply(), true, 'the first apply sizes the canvas');
  assert.equal(size.apply(), false);
  const reads = canvas.reads;
  assert.equal(size.apply(), false);
  assert.equal(canvas.reads, reads, 'no layout is read while nothing changed');

  const marks = [
    () => window.dispatchEvent(new Event('resize')),
    () => window.dispatchEvent(new Event('orientationchange')),
    () => window.visualViewport.dispatchEvent(new Event('resize')),
    () => observers[0].callback([]),
    () => queries.at(-1).dispatchEvent(new Event('change')),
  ];
  for (const [i, mark] of marks.entries()) {
    mark();
    assert.equal(size.apply(), false, `mark ${i}: the same size is no change`);
    rect = { ...rect, width: rect.width - 10 };
    assert.equal(size.apply(), false, `mark ${i}: used up by the apply before`);
    mark();
    assert.equal(size.apply(), true, `mark ${i}: a new size`);
    assert.equal(canvas.width, rect.width);
  }
  assert.equal(observers[0].target, canvas);
});

test('a change of device pixel ratio is watched again at the new ratio', () => {
  window.devicePixelRatio = 1;
  const size = new CanvasSize(canvas, hint);
  size.apply();
  assert.deepEqual(queries.map((q) => q.media), ['(resolution: 1dppx)']);
  window.devicePixelRatio = 2;
  queries[0].dispatchEvent(new Event('change'));
  assert.equal(queries[0].listeners, 0, 'the old query is let go');
  assert.deepEqual(queries.map((q) => q.media), ['(resolution: 1dppx)', '(resolution: 2dppx)']);
  assert.equal(size.apply(), true);
  assert.equal(canvas.width, 2560);
  window.devicePixelRatio = 1.25;
  queries[1].dispatchEvent(new Event('change'));
  assert.equal(queries[2].media, '(resolution: 1.25dppx)');
});

test('the hint fills the bar above the letterboxed game, and is roomy from 28 CSS pixels', () => {
  // [CSS width, CSS height, bar height, roomy]
  for (const [w, h, bar, roomy] of [
    [1280, 720, 0, false],
    [2000, 720, 0, false],  // wider than the game: bars at the sides, none above
    [390, 844, (844 - 720 * 390 / 1280) / 2, true],
    [1280, 770, 25, false],
    [1280, 776, 28, true],
  ]) {
    rect = { left: 0, top: 0, width: w, height: h };
    new CanvasSize(canvas, hint).apply();
    assert.equal(hint.style.height, `${bar}px`, `${w} x ${h}`);
    assert.equal(hint.classList.contains('roomy'), roomy, `${w} x ${h}`);
  }
});

test('pointer positions are given in canvas device pixels', () => {
  window.devicePixelRatio = 2;
  rect = { left: 10, top: 20, width: 640, height: 360 };
  const size = new CanvasSize(canvas, hint);
  size.apply();
  assert.deepEqual(size.toCanvas({ clientX: 10, clientY: 20 }), [0, 0]);
  assert.deepEqual(size.toCanvas({ clientX: 330, clientY: 200 }), [640, 360]);
  rect = { left: 0, top: 0, width: 0, height: 0 };
  assert.deepEqual(size.toCanvas({ clientX: 5, clientY: 6 }), [5, 6], 'a canvas with no size does not divide by zero');
});

test('the page sizes its canvas without a visual viewport or a resize observer', () => {
  delete window.visualViewport;
  delete globalThis.ResizeObserver;
  const size = new CanvasSize(canvas, hint);
  assert.equal(size.apply(), true);
  window.dispatchEvent(new Event('resize'));
  rect = { ...rect, width: 100 };
  assert.equal(size.apply(), true);
});
