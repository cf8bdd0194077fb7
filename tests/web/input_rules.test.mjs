// Pointer and key forwarding: which browser events reach the game, with what, and which
// default actions are taken from the browser.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { PointerKeys, touchOnly } from '../../src/frontends/web/site/pointer_keys.js';

const DOWN = 0;
const MOVE = 1;
const UP = 2;
const CLAIMED = new Set(['Space', 'ArrowUp', 'Escape']);  // keys the fake game uses

class FakeCanvas extends EventTarget {
  constructor() {
    super();
    this.captured = [];
    this.refuseCapture = false;
  }

  setPointerCapture(id) {
    if (this.refuseCapture) throw new Error('NotFoundError');
    this.captured.push(id);
  }
}

function fakeModule() {
  const sent = [];
  const touchDevice = [];
  return {
    sent,
    touchDevice,
    _wr_touch_device: (touchOnly) => touchDevice.push(touchOnly),
    _wr_pointer: (kind, id, x, y) => sent.push(['pointer', kind, id, x, y]),
    ccall(name, returns, types, args) {
      assert.equal(name, 'wr_key');
      assert.deepEqual(types, ['string', 'number']);
      sent.push(['key', ...args]);
      return CLAIMED.has(args[0]) ? 1 : 0;
    },
  };
}

let canvas;
let game;
let input;

beforeEach(() => {
  globalThis.window = new EventTarget();
  canvas = new FakeCanvas();
  game = fakeModule();
  // Canvas positions twice the client position, so the conversion is seen to be used.
  input = new PointerKeys(canvas, game, (e) => [e.clientX * 2, e.clientY * 2]);
});

function event(type, props) {
  return Object.assign(new Event(type, { cancelable: true }), props);
}

function pointer(type, id, x = 0, y = 0, more = {}) {
  const e = event(type, { pointerId: id, pointerType: 'touch', button: 0, clientX: x, clientY: y, ...more });
  canvas.dispatchEvent(e);
  return e;
}

function key(type, code, more = {}) {
  const e = event(type, { code, repeat: false, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, isComposing: false, ...more });
  window.dispatchEvent(e);
  return e;
}

test('the game hears once, at the start, whether the device is a touch screen alone', () => {
  // [main pointer coarse, cannot hover, touch only]
  const cases = [
    [true, true, true],     // a phone, a tablet
    [false, false, false],  // a desktop, a laptop
    [false, true, false],   // a mouse that cannot hover (a TV's remote, say): keys may be there
    [true, false, false],   // a coarse pointer that hovers (a stylus-first tablet with a keyboard)
  ];
  for (const [coarse, noHover, expected] of cases) {
    const media = (query) => ({ matches: query === '(pointer: coarse)' ? coarse : query === '(hover: none)' ? noHover : false });
    assert.equal(touchOnly(media), expected, `coarse ${coarse}, no hover ${noHover}`);
    const module = fakeModule();
    new PointerKeys(new FakeCanvas(), module, () => [0, 0], media);
    assert.deepEqual(module.touchDevice, [expected ? 1 : 0]);
    assert.deepEqual(module.sent, [], 'no input is sent for it');
  }
  assert.equal(touchOnly(undefined), false, 'no media queries: keys, as on the desktop');
});

test('a pointer is sent down, its moves while down and up, at canvas positions', () => {
  pointer('pointermove', 1, 5, 5);
  const down = pointer('pointerdown', 1, 10, 20);
  pointer('pointermove', 1, 11, 21);
  pointer('pointerup', 1, 12, 22);
  pointer('pointermove', 1, 13, 23);
  pointer('pointerup', 1, 13, 23);
  assert.deepEqual(game.sent, [
    ['pointer', DOWN, 1, 20, 40],
    ['pointer', MOVE, 1, 22, 42],
    ['pointer', UP, 1, 24, 44],
  ]);
  assert.ok(down.defaultPrevented, 'a press on the game does not scroll or select');
  assert.deepEqual(canvas.captured, [1], 'the pointer is captured, so its moves and up stay with the game');
});

test('fingers are followed each on its own', () => {
  pointer('pointerdown', 1, 1, 1);
  pointer('pointerdown', 2, 2, 2);
  pointer('pointermove', 2, 3, 3);
  pointer('pointerup', 1, 1, 1);
  pointer('pointermove', 1, 4, 4);
  pointer('pointermove', 2, 5, 5);
  pointer('pointerup', 2, 5, 5);
  assert.deepEqual(game.sent.map(([, kind, id]) => [kind, id]), [
    [DOWN, 1], [DOWN, 2], [MOVE, 2], [UP, 1], [MOVE, 2], [UP, 2],
  ]);
});

test('only the main mouse button presses; touch and pen always do', () => {
  // [pointerType, button, pressed]
  for (const [type, button, pressed] of [
    ['mouse', 0, true], ['mouse', 1, false], ['mouse', 2, false], ['touch', 0, true], ['pen', 0, true],
  ]) {
    game.sent.length = 0;
    const id = 10 + button;
    pointer('pointerdown', id, 0, 0, { pointerType: type, button });
    pointer('pointerup', id, 0, 0, { pointerType: type, button });
    assert.equal(game.sent.length, pressed ? 2 : 0, `${type} button ${button}`);
  }
});

test('a pointer already down is not pressed twice', () => {
  pointer('pointerdown', 1);
  const again = pointer('pointerdown', 1);
  assert.equal(game.sent.length, 1);
  assert.ok(again.defaultPrevented);
});

test('a cancelled pointer or one whose capture is lost is let go, once', () => {
  for (const end of ['pointercancel', 'lostpointercapture']) {
    game.sent.length = 0;
    pointer('pointerdown', 7);
    pointer(end, 7);
    pointer('pointerup', 7);
    pointer('lostpointercapture', 7);
    assert.deepEqual(game.sent.map(([, kind]) => kind), [DOWN, UP], end);
  }
});

test('a pointer that cannot be captured still presses', () => {
  canvas.refuseCapture = true;
  pointer('pointerdown', 3);
  assert.deepEqual(game.sent.map(([, kind]) => kind), [DOWN]);
});

test('a key is sent down once and up once; repeats are not sent', () => {
  key('keydown', 'KeyA');
  key('keydown', 'KeyA', { repeat: true });
  key('keydown', 'KeyA');  // a second down without an up, as some browsers send for held keys
  key('keyup', 'KeyA');
  key('keyup', 'KeyA');
  assert.deepEqual(game.sent, [['key', 'KeyA', 1], ['key', 'KeyA', 0]]);
});

test('the default action of a key is taken only when the game uses that key, repeats included', () => {
  // [code, prevented]
  for (const [code, prevented] of [['Space', true], ['ArrowUp', true], ['KeyQ', false], ['Tab', false]]) {
    const down = key('keydown', code);
    const repeat = key('keydown', code, { repeat: true });
    const up = key('keyup', code);
    assert.equal(down.defaultPrevented, prevented, `${code} down`);
    assert.equal(repeat.defaultPrevented, prevented, `${code} repeat`);
    assert.equal(up.defaultPrevented, prevented, `${code} up`);
  }
});

test('keys pressed with Ctrl, Cmd or Alt stay the browser\'s; Shift does not', () => {
  for (const modifier of ['ctrlKey', 'metaKey', 'altKey']) {
    game.sent.length = 0;
    const down = key('keydown', 'Space', { [modifier]: true });
    const up = key('keyup', 'Space', { [modifier]: true });
    assert.deepEqual(game.sent, [], modifier);
    assert.equal(down.defaultPrevented, false, modifier);
    assert.equal(up.defaultPrevented, false, modifier);
  }
  game.sent.length = 0;
  key('keydown', 'Space', { shiftKey: true });
  assert.deepEqual(game.sent, [['key', 'Space', 1]]);
});

test('a held key is let go even when a modifier is pressed before it is released', () => {
  key('keydown', 'ArrowUp');
  key('keyup', 'ArrowUp', { ctrlKey: true });
  assert.deepEqual(game.sent, [['key', 'ArrowUp', 1], ['key', 'ArrowUp', 0]]);
});

test('keys typed into an input method, or without a code, are not sent', () => {
  key('keydown', 'KeyA', { isComposing: true });
  key('keydown', '');
  key('keyup', '');
  assert.deepEqual(game.sent, []);
});

test('releasing everything lets go of every held key and pointer, and their real ends are then ignored', () => {
  key('keydown', 'Space');
  key('keydown', 'KeyD');
  key('keyup', 'KeyD');
  key('keydown', 'KeyW');
  pointer('pointerdown', 1, 1, 1);
  pointer('pointerdown', 2, 2, 2);
  game.sent.length = 0;
  input.releaseAll();
  assert.deepEqual(game.sent, [
    ['key', 'Space', 0], ['key', 'KeyW', 0], ['pointer', UP, 1, -1, -1], ['pointer', UP, 2, -1, -1],
  ]);
  game.sent.length = 0;
  key('keyup', 'Space');
  key('keydown', 'KeyW', { repeat: true });
  pointer('pointermove', 1, 3, 3);
  pointer('pointerup', 1, 3, 3);
  pointer('pointerup', 2, 3, 3);
  input.releaseAll();
  assert.deepEqual(game.sent, []);
  key('keydown', 'Space');
  pointer('pointerdown', 1, 4, 4);
  assert.deepEqual(game.sent, [['key', 'Space', 1], ['pointer', DOWN, 1, 8, 8]], 'pressed again afresh');
});
