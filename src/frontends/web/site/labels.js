// Label text in the game font, laid out and rasterised once per (text, device-pixel size,
// colour, alignment, wrap width) and reused while it is drawn.

import { AgingCache, makeSurface } from './surfaces.js';

export const GAME_FONT = 'WhiskerRunGame';
// Until the game font has loaded (or when it cannot), a bold sans-serif stands in.
const FONT_STACK = `"${GAME_FONT}", "DejaVu Sans", Verdana, Arial, sans-serif`;
const LINE_HEIGHT = 1.17;  // the game font's line spacing, in ems
const MAX_SIDE = 4096;

export class Labels {
  constructor() {
    this.rasters = new AgingCache(3000);
    this.measure = makeSurface(1, 1).getContext('2d');
    this.generation = 0;
  }

  // The game font arrived: labels drawn with the stand-in are drawn again.
  fontChanged() {
    this.generation++;
    this.rasters.clear();
  }

  // The lines of `text`: `\n` always breaks; with wrapPx > 0, words are wrapped to that width
  // (a word wider than the width keeps a line to itself; a line does not end in the spaces it
  // was broken at, which would push centred or right-aligned text aside).
  static layout(text, wrapPx, widthOf) {
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (wrapPx <= 0) {
        lines.push(paragraph);
        continue;
      }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const candidate = line ? line + ' ' + word : word;
        if (line && widthOf(candidate) > wrapPx) {
          lines.push(line.replace(/ +$/, ''));  // the spaces at a break are not drawn
          line = word;
        } else {
          line = candidate;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  // { surface, w, h, pad } in device pixels, or null for an empty label. `align` 0 left,
  // 1 centre, 2 right: each line is placed so within the surface.
  raster(text, px, r, g, b, align, wrapPx, now) {
    if (!text) return null;
    const key = `${this.generation}|${px}|${r},${g},${b}|${align}|${wrapPx}|${text}`;
    // A label drawn before makes no closure: every frame draws its labels again.
    const known = this.rasters.peek(key, now);
    if (known !== undefined) return known;
    return this.rasters.get(key, now, () => {
      const font = `bold ${px}px ${FONT_STACK}`;
      const m = this.measure;
      m.font = font;
      const widthOf = (s) => m.measureText(s).width;
      const lines = Labels.layout(text, wrapPx, widthOf);
      const lineH = px * LINE_HEIGHT;
      const pad = Math.ceil(2 + px * 0.15);  // room for glyphs that reach past their advance
      const textW = Math.max(...lines.map(widthOf));
      const w = Math.min(MAX_SIDE, Math.ceil(textW) + 2 * pad);
      const h = Math.min(MAX_SIDE, Math.ceil(lines.length * lineH) + 2 * pad);
      const surface = makeSurface(w, h);
      const c = surface.getContext('2d');
      c.font = font;
      c.fillStyle = `rgb(${r},${g},${b})`;
      c.textBaseline = 'middle';
      c.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      const x = align === 0 ? pad : align === 2 ? w - pad : w / 2;
      lines.forEach((line, i) => c.fillText(line, x, pad + (i + 0.5) * lineH));
      return { surface, w, h, pad };
    });
  }
}
