// Small stand-ins for the browser objects the page modules use, so that their rules can be
// checked in Node without a browser.

// A 2D context that records what is drawn. measureText gives `charWidth` pixels per character
// (per pixel of font size when the font is "bold NNpx ..."), so widths are easy to reckon.
export class FakeContext2D {
  constructor(canvas, charWidth = 10) {
    this.canvas = canvas;
    this.charWidth = charWidth;
    this.font = '';
    this.calls = [];
  }

  measureText(text) {
    return { width: text.length * this.charWidth };
  }

  fillText(text, x, y) {
    this.calls.push({
      op: 'fillText', text, x, y, font: this.font, align: this.textAlign, fill: this.fillStyle,
    });
  }

  drawImage(...args) {
    this.calls.push({ op: 'drawImage', args, composite: this.globalCompositeOperation });
  }

  fillRect(...args) {
    this.calls.push({ op: 'fillRect', args, fill: this.fillStyle, composite: this.globalCompositeOperation });
  }
}

export class FakeCanvas {
  constructor(charWidth) {
    this.width = 300;
    this.height = 150;
    this.context = new FakeContext2D(this, charWidth);
  }

  getContext(kind) {
    return kind === '2d' ? this.context : null;
  }
}

// Installs a document whose createElement('canvas') makes FakeCanvases; returns the list of
// canvases made so far.
export function fakeDocument(charWidth = 10) {
  const made = [];
  globalThis.document = {
    createElement(tag) {
      if (tag !== 'canvas') throw new Error(`unexpected element ${tag}`);
      const c = new FakeCanvas(charWidth);
      made.push(c);
      return c;
    },
  };
  return made;
}

// An element with the bits of the DOM the page touches: style, hidden, textContent, classList.
export class FakeElement extends EventTarget {
  constructor() {
    super();
    this.style = {};
    this.hidden = false;
    this.textContent = '';
    this.classes = new Set();
    this.classList = {
      toggle: (name, on) => (on ? this.classes.add(name) : this.classes.delete(name)),
      contains: (name) => this.classes.has(name),
    };
  }
}
