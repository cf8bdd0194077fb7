// Drawing on the page canvas: the frame (letterbox, page fill, clip), which pictures are drawn
// and how (missing ones, partial fills, mirroring, opacity), and where labels land.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { CanvasRenderer } from '../../src/frontends/web/site/canvas_renderer.js';
import { MISSING } from '../../src/frontends/web/site/pictures.js';

// Records every call with the opacity and fill it was made under.
class RecordingContext {
  constructor() {
    this.calls = [];
    this.globalAlpha = 1;
    this.fillStyle = '';
    this.globalCompositeOperation = 'source-over';
    for (const op of ['save', 'restore', 'setTransform', 'translate', 'scale', 'beginPath', 'rect', 'clip',
      'moveTo', 'arc', 'closePath', 'fillRect', 'drawImage', 'stroke']) {
      this[op] = (...args) => this.calls.push(op === 'stroke'
        ? { op, args, alpha: this.globalAlpha, stroke: this.strokeStyle, width: this.lineWidth }
        : { op, args, alpha: this.globalAlpha, fill: this.fillStyle });
    }
  }

  ops() {
    return this.calls.map((c) => c.op);
  }

  only(op) {
    return this.calls.filter((c) => c.op === op);
  }
}

const SURFACE = { width: 200, height: 100, surface: true };
let ctx;
let canvas;
let images;
let rasterAsks;
let labelAsks;
let sweeps;
let renderer;

beforeEach(() => {
  ctx = new RecordingContext();
  canvas = { width: 1600, height: 900, getContext: (kind, opts) => (assert.deepEqual(opts, { alpha: false }), ctx) };
  images = new Map([['cat', { img: 'cat' }], ['loading', null], ['gone', MISSING]]);
  rasterAsks = [];
  labelAsks = [];
  sweeps = [];
  const pictures = {
    image: (name) => images.get(name),
    raster: (...a) => (rasterAsks.push(a), SURFACE),
    rasters: { sweep: (now) => sweeps.push(['pictures', now]) },
  };
  const labels = {
    raster: (...a) => (labelAsks.push(a), { surface: 'label', w: 100, h: 40, pad: 5 }),
    rasters: { sweep: (now) => sweeps.push(['labels', now]) },
  };
  renderer = new CanvasRenderer(canvas, pictures, labels);
});

// A frame at `scale`, with the page offset by (ox, oy) device pixels; the calls it made are
// forgotten, so a test sees only its own drawing.
function frame(scale = 1, ox = 0, oy = 0) {
  renderer.beginFrame(scale, ox, oy, 10, 20, 30);
  ctx.calls.length = 0;
}

test('a frame clears the canvas to black, fills the page in its colour and draws only inside it', () => {
  renderer.beginFrame(1.25, 0, 50, 10, 20, 30);
  const [reset, clear, , pageTransform, page, , rect, clip] = ctx.calls;
  assert.deepEqual([reset.op, reset.args], ['setTransform', [1, 0, 0, 1, 0, 0]]);
  assert.deepEqual(clear, { op: 'fillRect', args: [0, 0, 1600, 900], alpha: 1, fill: '#000' });
  assert.deepEqual(pageTransform.args, [1.25, 0, 0, 1.25, 0, 50]);
  assert.deepEqual([page.op, page.args, page.fill], ['fillRect', [0, 0, 1280, 720], 'rgb(10,20,30)']);
  assert.deepEqual([rect.op, rect.args, clip.op], ['rect', [0, 0, 1280, 720], 'clip']);
  assert.equal(ctx.only('save').length, 1);
  renderer.endFrame();
  assert.equal(ctx.calls.at(-1).op, 'restore');
  assert.deepEqual(sweeps, [['pictures', renderer.now], ['labels', renderer.now]], 'the caches age with the frames');
});

test('a scale that is not positive draws the page at scale 1', () => {
  for (const scale of [0, -2, NaN]) {
    renderer.beginFrame(scale, 0, 0, 0, 0, 0);
    assert.equal(renderer.scale, 1, `scale ${scale}`);
  }
});

test('nothing is drawn for a clear, loading, empty or tiny picture', () => {
  frame(0.5);
  // [name, w, h, alpha, fill, method]
  for (const args of [
    ['cat', 100, 100, 0, 1, 0],
    ['loading', 100, 100, 255, 1, 0],
    ['gone', 100, 100, 0, 1, 0],
    ['cat', 100, 100, 255, 0, 1],
    ['cat', 100, 100, 255, -0.5, 2],
    ['cat', 100, 100, 255, NaN, 3],
    ['cat', 0.9, 100, 255, 1, 0],  // less than a device pixel wide at scale 0.5
    ['cat', 100, -0.9, 255, 1, 0],
  ]) {
    const [name, w, h, a, fill, method] = args;
    renderer.picture(name, 0, 0, w, h, 255, 255, 255, a, fill, method);
    assert.deepEqual(ctx.calls, [], JSON.stringify(args));
  }
});

test('a missing picture is a see-through magenta box over its rect, mirrored or not', () => {
  frame();
  for (const [x, y, w, h] of [[10, 20, 30, 40], [40, 20, -30, 40], [10, 60, 30, -40]]) {
    ctx.calls.length = 0;
    renderer.picture('gone', x, y, w, h, 255, 255, 255, 255, 1, 0);
    assert.deepEqual(ctx.only('fillRect').map((c) => c.args), [[10, 20, 30, 40]], `${x},${y} ${w}x${h}`);
    assert.equal(ctx.calls[0].fill, `rgba(255,0,255,${160 / 255})`);
  }
  ctx.calls.length = 0;
  renderer.picture('gone', 10, 20, 30, 40, 255, 255, 255, 51, 1, 0);
  assert.equal(ctx.calls[0].fill, `rgba(255,0,255,${(160 / 255) * (51 / 255)})`, 'fainter with the picture');
});

test('a picture is rasterised at its size in device pixels with its tint, and drawn at its opacity', () => {
  frame(1.5);
  renderer.picture('cat', 10, 20, 101, 50, 255, 128, 0, 102, 1, 0);
  assert.deepEqual(rasterAsks, [['cat', { img: 'cat' }, 152, 75, 255, 128, 0, renderer.now]]);
  const [draw] = ctx.only('drawImage');
  assert.deepEqual(draw.args, [SURFACE, 10, 20, 101, 50]);
  assert.equal(draw.alpha, 102 / 255);
  assert.equal(ctx.globalAlpha, 1, 'opacity is put back');
});

test('a raster the size the picture is drawn at is copied unscaled onto whole device pixels', () => {
  frame(2, 0, 1);
  // SURFACE is 200 x 100: a 100 x 50 picture at scale 2. [x, y, alpha, device x, device y]
  for (const [x, y, a, dx, dy] of [[10.2, 20.3, 255, 20, 42], [10.3, 20.1, 102, 21, 41]]) {
    ctx.calls.length = 0;
    renderer.picture('cat', x, y, 100, 50, 255, 255, 255, a, 1, 0);
    const ops = ctx.calls.map((c) => [c.op, ...c.args]);
    assert.deepEqual(ops, [
      ['setTransform', 1, 0, 0, 1, 0, 0],
      ['drawImage', SURFACE, dx, dy],
      ['setTransform', 2, 0, 0, 2, 0, 1],
    ], `at ${x}, ${y}`);
    assert.equal(ctx.only('drawImage')[0].alpha, a / 255);
    assert.equal(ctx.globalAlpha, 1, 'opacity is put back');
  }
  // Mirrored, partly filled or of another size (a stand-in after a resize): drawn as before.
  for (const [w, h, fill, method] of [[-100, 50, 1, 0], [100, 50, 0.5, 2], [101, 50, 1, 0]]) {
    ctx.calls.length = 0;
    renderer.picture('cat', 10, 20, w, h, 255, 255, 255, 255, fill, method);
    assert.ok(ctx.only('drawImage')[0].args.length > 3, `${w} x ${h}, method ${method}: scaled`);
    assert.equal(ctx.only('setTransform').length, 0);
  }
});

test('a piece of a sliced picture is cut from the whole raster and drawn on whole device pixels', () => {
  frame(2, 0, 1);
  // The whole picture rasterised at 100 x 50 logical pixels (SURFACE is 200 x 100 device
  // pixels); its top right corner, 20 x 10 of it, drawn into a box whose edges fall between
  // device pixels.
  renderer.picturePiece('cat', 100, 50, 80, 0, 20, 10, 300.3, 40.2, 20, 10, 255, 128, 0, 102);
  assert.deepEqual(rasterAsks, [['cat', { img: 'cat' }, 200, 100, 255, 128, 0, renderer.now]]);
  const [draw] = ctx.only('drawImage');
  assert.deepEqual(draw.args, [SURFACE, 160, 0, 40, 20, 300.5, 40, 20, 10]);
  assert.equal(draw.alpha, 102 / 255);
  assert.equal(ctx.globalAlpha, 1, 'opacity is put back');
  ctx.calls.length = 0;
  renderer.picturePiece('loading', 100, 50, 0, 0, 20, 10, 0, 0, 20, 10, 255, 255, 255, 255);
  renderer.picturePiece('cat', 100, 50, 0, 0, 20, 10, 0, 0, 20, 10, 255, 255, 255, 0);
  renderer.picturePiece('cat', 100, 50, 0, 0, 20, 10, 0, 0, 0.1, 10, 255, 255, 255, 255);
  assert.deepEqual(ctx.calls, [], 'nothing for a loading or clear picture, or a piece of no device pixel');
  renderer.picturePiece('gone', 100, 50, 0, 0, 20, 10, 10, 20, 30, 40, 255, 255, 255, 255);
  assert.deepEqual(ctx.only('fillRect').map((c) => c.args), [[10, 20, 30, 40]], 'a missing one is magenta');
});

test('a partly filled picture shows the filled share of it from the bottom, from the left or as a sweep', () => {
  const [x, y, w, h] = [100, 200, 80, 40];
  // [method, fill, drawImage arguments]
  for (const [method, fill, args] of [
    [1, 0.25, [SURFACE, 0, 75, 200, 25, x, y + 30, w, 10]],
    [2, 0.25, [SURFACE, 0, 0, 50, 100, x, y, 20, h]],
    [3, 0.25, [SURFACE, x, y, w, h]],
    [1, 1, [SURFACE, x, y, w, h]],
    [2, 1.5, [SURFACE, x, y, w, h]],
    [3, 1, [SURFACE, x, y, w, h]],
  ]) {
    frame();
    renderer.picture('cat', x, y, w, h, 255, 255, 255, 255, fill, method);
    assert.deepEqual(ctx.only('drawImage').map((c) => c.args), [args], `method ${method} at ${fill}`);
    assert.equal(ctx.only('clip').length, method === 3 && fill < 1 ? 1 : 0, `method ${method} at ${fill}: clipped`);
  }
  frame();
  renderer.picture('cat', x, y, w, h, 255, 255, 255, 255, 0.25, 3);
  const [arc] = ctx.only('arc');
  assert.deepEqual(arc.args.slice(0, 2), [x + w / 2, y + h / 2], 'the sweep turns about the centre');
  assert.ok(arc.args[2] >= Math.hypot(w, h) / 2, 'and reaches the corners');
  assert.deepEqual(arc.args.slice(3), [-Math.PI / 2, 0, false], 'clockwise from 12 o\'clock');
  assert.deepEqual(ctx.ops().slice(-2), ['drawImage', 'restore'], 'the sweep\'s clip ends with the picture');
});

test('a negative width or height mirrors the picture in place', () => {
  // [w, h, scale]
  for (const [w, h, sx, sy] of [[-80, 40, -1, 1], [80, -40, 1, -1], [-80, -40, -1, -1]]) {
    frame();
    renderer.picture('cat', 100, 200, w, h, 255, 255, 255, 255, 1, 0);
    const ops = ctx.calls.filter((c) => ['save', 'translate', 'scale', 'drawImage', 'restore'].includes(c.op));
    assert.deepEqual(ops.map((c) => [c.op, ...c.args]), [
      ['save'],
      ['translate', 100 + w / 2, 200 + h / 2],
      ['scale', sx, sy],
      ['drawImage', SURFACE, -40, -20, 80, 40],
      ['restore'],
    ], `${w} x ${h}`);
    assert.deepEqual(rasterAsks.at(-1).slice(2, 4), [80, 40], 'rasterised the right way round');
  }
});

test('a label is asked for at its device-pixel size and placed by its alignment on whole device pixels', () => {
  // Label rasters here are 100 x 40 device pixels with 5 pixels of padding.
  // [scale, x offset, align, size, w, wrap, asked px, asked wrap, left before rounding]
  for (const [scale, ox, align, size, w, wrap, px, wrapPx, unrounded] of [
    [1, 0, 0, 20, 300, false, 20, 0, 10 - 5],
    [1, 0, 1, 20, 300, false, 20, 0, 10 + 150 - 50],
    [1, 0, 2, 20, 300, false, 20, 0, 10 + 300 - 100 + 5],
    [1, 0, 1, 20, 300, true, 20, 300, 10 + 150 - 50],
    [1, 0, 1, 20, 0, true, 20, 0, 10 - 50],  // nothing to wrap to: centred on the point
    [0.5, 0, 0, 21, 301, true, 10.5, 151, 10 - 10],
    [0.3, 0.4, 0, 20.1, 100, false, 6, 0, 10 - 5 / 0.3],
    [0.3, 0.4, 2, 20, 100, false, 6, 0, 10 + 100 - 100 / 0.3 + 5 / 0.3],
  ]) {
    const left = (Math.round(unrounded * scale + ox) - ox) / scale;
    frame(scale, ox, 0);
    labelAsks.length = 0;
    renderer.text('Play', 10, 20, w, 60, size, 1, 2, 3, 255, align, wrap);
    const [, askedPx, r, g, b, askedAlign, askedWrap] = labelAsks[0];
    assert.deepEqual([askedPx, r, g, b, askedAlign, askedWrap], [px, 1, 2, 3, align, wrapPx], `scale ${scale} align ${align}`);
    const [draw] = ctx.only('drawImage');
    assert.equal(draw.args[0], 'label');
    assert.ok(Math.abs(draw.args[1] - left) < 1e-9, `scale ${scale} align ${align}: left ${draw.args[1]} is ${left}`);
    const deviceLeft = draw.args[1] * scale + ox;
    assert.ok(Math.abs(deviceLeft - Math.round(deviceLeft)) < 1e-9, 'on a whole device pixel');
    assert.deepEqual(draw.args.slice(3), [100 / scale, 40 / scale]);
  }
});

test('a label is centred vertically on its box', () => {
  frame();
  renderer.text('Play', 10, 20, 300, 60, 20, 0, 0, 0, 255, 0, false);
  assert.equal(ctx.only('drawImage')[0].args[2], 20 + 30 - 20);
});

test('nothing is drawn for a clear, empty or too small label', () => {
  frame(0.5);
  for (const [text, size, a] of [['Play', 20, 0], ['', 20, 255], ['Play', 1.4, 255], ['Play', NaN, 255]]) {
    renderer.text(text, 0, 0, 100, 20, size, 0, 0, 0, a, 0, false);
    assert.deepEqual(ctx.calls, [], `${JSON.stringify(text)} at ${size}, alpha ${a}`);
  }
  assert.deepEqual(labelAsks, []);
});

test('a hazard\'s band is a square frame and a pickup\'s a ring, each stroked down its middle', () => {
  frame(1, 0, 0);
  renderer.markBand(0, 100, 200, 80, 80, 3, 6, 255, 214, 0, 255);
  assert.deepEqual(ctx.only('rect').map((c) => c.args), [[106, 206, 68, 68]], 'inset 3 and half of 6 on each side');
  const square = ctx.only('stroke')[0];
  assert.equal(square.stroke, 'rgba(255,214,0,1)');
  assert.equal(square.width, 6);
  renderer.markBand(1, 100, 200, 80, 80, 0, 12, 20, 20, 28, 255);
  const [x, y, radius] = ctx.only('arc')[0].args;
  assert.deepEqual([x, y, radius], [140, 240, 34], 'centred, 40 less half of 12');
  assert.equal(ctx.only('stroke').length, 2);
  renderer.markBand(1, 100, 200, 10, 10, 4, 12, 0, 0, 0, 255);  // no room left inside: nothing
  renderer.markBand(0, 100, 200, 0, 80, 0, 6, 0, 0, 0, 255);
  assert.equal(ctx.only('stroke').length, 2);
});
