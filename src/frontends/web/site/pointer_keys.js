// Pointer and keyboard input for the game: every pointer (mouse, fingers, pen) on the canvas
// and the keyboard on the window, turned into the module's input calls. It also tells the game
// whether the device is a touch screen alone, so that its hints show taps, not keys; the game
// itself turns to keys at the first key pressed on the page.

const DOWN = 0;
const MOVE = 1;
const UP = 2;

// A phone or a tablet: its main pointer is a finger, which cannot hover. A laptop with a
// touch screen has a mouse or a touchpad as its main pointer, and a keyboard with it.
export function touchOnly(matchMedia) {
  if (typeof matchMedia !== 'function') return false;
  return matchMedia('(pointer: coarse)').matches && matchMedia('(hover: none)').matches;
}

export class PointerKeys {
  // `toCanvas(event)` gives [x, y] in canvas device pixels.
  constructor(canvas, module, toCanvas, matchMedia = globalThis.matchMedia) {
    this.module = module;
    this.toCanvas = toCanvas;
    this.pointers = new Set();  // ids of pointers that are down
    this.keys = new Set();      // codes whose key-down the game was told
    this.claimed = new Set();   // codes the game uses (their default action is prevented)

    canvas.addEventListener('pointerdown', (e) => this.pointerDown(e));
    canvas.addEventListener('pointermove', (e) => this.pointerMove(e));
    canvas.addEventListener('pointerup', (e) => this.pointerUp(e));
    canvas.addEventListener('pointercancel', (e) => this.pointerUp(e));
    canvas.addEventListener('lostpointercapture', (e) => this.pointerUp(e));
    window.addEventListener('keydown', (e) => this.key(e, true));
    window.addEventListener('keyup', (e) => this.key(e, false));
    module._wr_touch_device(touchOnly(matchMedia) ? 1 : 0);
  }

  send(kind, e) {
    const [x, y] = this.toCanvas(e);
    this.module._wr_pointer(kind, e.pointerId, x, y);
  }

  pointerDown(e) {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    if (this.pointers.has(e.pointerId)) return;
    this.pointers.add(e.pointerId);
    try {
      e.target.setPointerCapture(e.pointerId);  // keeps the moves and the up on the canvas
    } catch (_) { /* the pointer is already gone */ }
    this.send(DOWN, e);
  }

  pointerMove(e) {
    if (this.pointers.has(e.pointerId)) this.send(MOVE, e);
  }

  pointerUp(e) {
    if (!this.pointers.delete(e.pointerId)) return;
    this.send(UP, e);
  }

  key(e, down) {
    if (e.isComposing) return;
    const code = e.code;
    if (!code) return;
    if (down) {
      if (e.repeat || this.keys.has(code)) {
        if (this.claimed.has(code)) e.preventDefault();
        return;
      }
      // Browser shortcuts (Ctrl+R, Cmd+W, ...) stay the browser's.
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      this.keys.add(code);
    } else if (!this.keys.delete(code)) {
      return;
    }
    if (this.module.ccall('wr_key', 'number', ['string', 'number'], [code, down ? 1 : 0]) === 1) {
      this.claimed.add(code);
      e.preventDefault();
    }
  }

  // The page lost focus or was hidden: what is held is let go, so nothing stays pressed.
  releaseAll() {
    for (const code of this.keys) this.module.ccall('wr_key', 'number', ['string', 'number'], [code, 0]);
    this.keys.clear();
    for (const id of this.pointers) this.module._wr_pointer(UP, id, -1, -1);
    this.pointers.clear();
  }
}
