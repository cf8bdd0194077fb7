// The drawing half of the host object the game calls: frames, pictures and labels on the page
// canvas. Coordinates after beginFrame are logical pixels of the 1280 x 720 page.

import { MISSING } from './pictures.js';

const PAGE_W = 1280;
const PAGE_H = 720;

export class CanvasRenderer {
  constructor(canvas, pictures, labels) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.pictures = pictures;
    this.labels = labels;
    this.scale = 1;
    this.offsetX = 0;
    this.offsetY = 0;
    this.now = 0;
    this.framesDrawn = 0;
    this.preparer = null;  // picture_preparer.js, told of each frame's scale
    this.skipped = 0;  // pictures this frame left out because they were still loading
    this.onFrameDrawn = null;  // told after each frame whether it was drawn whole
  }

  // Clears the canvas to black (the letterbox bars), then fills and clips to the page.
  beginFrame(scale, offsetX, offsetY, r, g, b) {
    const c = this.ctx;
    this.now = performance.now();
    this.scale = scale > 0 ? scale : 1;
    this.offsetX = offsetX;
    this.offsetY = offsetY;
    this.skipped = 0;
    if (this.preparer) this.preparer.frameBegins(this.scale);
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.globalCompositeOperation = 'source-over';
    c.fillStyle = '#000';
    c.fillRect(0, 0, this.canvas.width, this.canvas.height);
    c.save();
    c.setTransform(this.scale, 0, 0, this.scale, offsetX, offsetY);
    c.fillStyle = `rgb(${r},${g},${b})`;
    c.fillRect(0, 0, PAGE_W, PAGE_H);
    c.beginPath();
    c.rect(0, 0, PAGE_W, PAGE_H);
    c.clip();
  }

  // Picture `name`'s image, or null while it is still loading (counted: drawn in a later frame).
  loaded(name) {
    const img = this.pictures.image(name);
    if (img === null) this.skipped += 1;
    return img;
  }

  // Picture `name` in the rect, tinted (r, g, b multiply; a scales opacity) and partly drawn
  // by `fill` 0..1 with `method` 0 whole, 1 from the bottom, 2 from the left, 3 a clockwise
  // sweep from 12 o'clock. A negative width or height mirrors the picture.
  picture(name, x, y, w, h, r, g, b, a, fill, method) {
    const alpha = a / 255;
    if (alpha <= 0) return;
    const img = this.loaded(name);
    if (img === null) return;
    const c = this.ctx;
    if (img === MISSING) {
      c.fillStyle = `rgba(255,0,255,${(160 / 255) * alpha})`;
      c.fillRect(Math.min(x, x + w), Math.min(y, y + h), Math.abs(w), Math.abs(h));
      return;
    }
    if (method !== 0) {
      if (!(fill > 0)) return;
      if (fill >= 1) method = 0;
    }
    const pw = Math.round(Math.abs(w) * this.scale);
    const ph = Math.round(Math.abs(h) * this.scale);
    if (pw < 1 || ph < 1) return;
    const s = this.pictures.raster(name, img, pw, ph, r, g, b, this.now);

    if (method === 0 && w > 0 && h > 0 && s.width === pw && s.height === ph) {
      // The common case: the raster drawn at its own size on whole device pixels, a plain copy
      // with no resampling.
      const scale = this.scale;
      if (alpha !== 1) c.globalAlpha = alpha;
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.drawImage(s, Math.round(x * scale + this.offsetX), Math.round(y * scale + this.offsetY));
      c.setTransform(scale, 0, 0, scale, this.offsetX, this.offsetY);
      if (alpha !== 1) c.globalAlpha = 1;
      return;
    }
    const mirrored = w < 0 || h < 0;
    if (mirrored) {
      c.save();
      c.translate(x + w / 2, y + h / 2);
      c.scale(w < 0 ? -1 : 1, h < 0 ? -1 : 1);
      w = Math.abs(w);
      h = Math.abs(h);
      x = -w / 2;
      y = -h / 2;
    }
    c.globalAlpha = alpha;
    if (method === 1) {
      const sh = s.height * fill;
      c.drawImage(s, 0, s.height - sh, s.width, sh, x, y + h * (1 - fill), w, h * fill);
    } else if (method === 2) {
      c.drawImage(s, 0, 0, s.width * fill, s.height, x, y, w * fill, h);
    } else if (method === 3) {
      const cx = x + w / 2;
      const cy = y + h / 2;
      const start = -Math.PI / 2;
      c.save();
      c.beginPath();
      c.moveTo(cx, cy);
      c.arc(cx, cy, Math.hypot(w, h) / 2 + 1, start, start + fill * 2 * Math.PI, false);
      c.closePath();
      c.clip();
      c.drawImage(s, x, y, w, h);
      c.restore();
    } else {
      c.drawImage(s, x, y, w, h);
    }
    c.globalAlpha = 1;
    if (mirrored) c.restore();
  }

  // One piece of a picture drawn as nine slices: the picture rasterised whole at rw x rh
  // logical pixels (its corners at the size they are drawn), the part sx, sy, sw, sh of it
  // drawn into dx, dy, dw, dh, tinted as picture() is.
  picturePiece(name, rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a) {
    const alpha = a / 255;
    if (alpha <= 0) return;
    const img = this.loaded(name);
    if (img === null) return;
    const c = this.ctx;
    // Edges on whole device pixels, so that neighbouring pieces meet without a seam.
    const s = this.scale;
    const ox = this.offsetX;
    const oy = this.offsetY;
    const x0 = (Math.round(dx * s + ox) - ox) / s;
    const y0 = (Math.round(dy * s + oy) - oy) / s;
    const x1 = (Math.round((dx + dw) * s + ox) - ox) / s;
    const y1 = (Math.round((dy + dh) * s + oy) - oy) / s;
    if (!(x1 > x0 && y1 > y0)) return;
    if (img === MISSING) {
      c.fillStyle = `rgba(255,0,255,${(160 / 255) * alpha})`;
      c.fillRect(x0, y0, x1 - x0, y1 - y0);
      return;
    }
    const pw = Math.round(rw * s);
    const ph = Math.round(rh * s);
    if (pw < 1 || ph < 1) return;
    const raster = this.pictures.raster(name, img, pw, ph, r, g, b, this.now);
    const kx = raster.width / rw;
    const ky = raster.height / rh;
    if (alpha !== 1) c.globalAlpha = alpha;
    c.drawImage(raster, sx * kx, sy * ky, sw * kx, sh * ky, x0, y0, x1 - x0, y1 - y0);
    if (alpha !== 1) c.globalAlpha = 1;
  }

  // A label of pixel size `size`, aligned 0 left, 1 centre, 2 right within x..x+w and centred
  // vertically on the box; with `wrap`, wrapped at words to width w. A label with w = h = 0
  // is centred on the point x, y.
  text(text, x, y, w, h, size, r, g, b, a, align, wrap) {
    const alpha = a / 255;
    if (alpha <= 0 || !text) return;
    const s = this.scale;
    const px = Math.round(size * s * 4) / 4;
    if (!(px >= 1)) return;
    const wrapPx = wrap && w > 0 ? Math.max(1, Math.round(w * s)) : 0;
    const label = this.labels.raster(text, px, r, g, b, align, wrapPx, this.now);
    if (!label) return;
    const lw = label.w / s;
    const lh = label.h / s;
    const pad = label.pad / s;
    let left = align === 0 ? x - pad : align === 2 ? x + w - lw + pad : x + w / 2 - lw / 2;
    let top = y + h / 2 - lh / 2;
    // On whole device pixels, so the text stays sharp.
    left = (Math.round(left * s + this.offsetX) - this.offsetX) / s;
    top = (Math.round(top * s + this.offsetY) - this.offsetY) / s;
    const c = this.ctx;
    c.globalAlpha = alpha;
    c.drawImage(label.surface, left, top, lw, lh);
    c.globalAlpha = 1;
  }

  // One band of a hazard's or a pickup's mark: `shape` 0 a square frame, 1 a ring, round the
  // square x, y, w, h, `inset` within its edge and `width` wide, in colour r, g, b, a.
  markBand(shape, x, y, w, h, inset, width, r, g, b, a) {
    if (!(width > 0) || !(w > 0) || !(h > 0)) return;
    const c = this.ctx;
    c.strokeStyle = `rgba(${r},${g},${b},${a / 255})`;
    c.lineWidth = width;
    c.beginPath();
    const half = inset + width / 2;
    if (shape === 1) {
      const radius = w / 2 - half;
      if (!(radius > 0)) return;
      c.arc(x + w / 2, y + h / 2, radius, 0, 2 * Math.PI);
    } else {
      c.rect(x + half, y + half, w - 2 * half, h - 2 * half);
    }
    c.stroke();
  }

  endFrame() {
    this.ctx.restore();
    if (this.framesDrawn++ === 0) performance.mark('wr-first-frame');
    this.pictures.rasters.sweep(this.now);
    this.labels.rasters.sweep(this.now);
    if (this.onFrameDrawn) this.onFrameDrawn(this.skipped === 0);
  }
}
