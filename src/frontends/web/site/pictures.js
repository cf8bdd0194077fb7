// The game's pictures: /data/art/NAME.svg from the module's file system, decoded once into
// images, then rasterised once per (device-pixel size, tint) into offscreen surfaces, because
// drawing an SVG image straight to the canvas every frame is slow.

import { AgingCache, makeSurface } from './surfaces.js';

const ART = '/data/art/';
const MAX_SIDE = 4096;  // larger pictures are rasterised at this size and scaled when drawn

export const MISSING = Symbol('missing');

export class Pictures {
  constructor(fs) {
    this.fs = fs;
    this.images = new Map();  // name -> HTMLImageElement | null (loading) | MISSING
    this.rasters = new AgingCache(3000);
    this.wanted = new Set();  // names a drawing skipped because they were still loading
    this.onLoaded = null;  // told when a skipped picture is ready: the screen should be drawn again
  }

  // The decoded image of `name`, null while it loads, or MISSING when the file is absent or
  // no picture. The first call starts loading it.
  image(name) {
    let known = this.images.get(name);
    if (known === undefined) {
      this.load(name);
      known = this.images.get(name);
    }
    if (known === null) this.wanted.add(name);
    return known;
  }

  // Starts decoding `name`; the promise settles when it is ready or known to be missing.
  load(name) {
    if (this.images.has(name)) return Promise.resolve();
    let bytes;
    try {
      bytes = this.fs.readFile(ART + name + '.svg');
    } catch (_) {
      this.missing(name, 'no file ' + ART + name + '.svg');
      return Promise.resolve();
    }
    this.images.set(name, null);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    const img = new Image();
    // load/error rather than decode(): some browsers fail decode() for SVG images.
    const loaded = new Promise((resolve, reject) => {
      img.onload = resolve;
      img.onerror = reject;
    });
    img.src = url;
    return loaded
      .then(() => {
        this.images.set(name, img);
        if (this.wanted.delete(name) && this.onLoaded) this.onLoaded(name);
      })
      .catch(() => this.missing(name, ART + name + '.svg is not a picture the browser can show'))
      .finally(() => URL.revokeObjectURL(url));
  }

  missing(name, why) {
    this.images.set(name, MISSING);
    console.warn(`Whisker Run: picture "${name}" drawn as a magenta box: ${why}`);
  }

  // Decodes the pictures of the art folder that no scene has asked for yet, a few at a time
  // (decoding is done on the page's thread), so that later scenes find theirs ready.
  preloadAll(everyMs = 50, perStep = 3) {
    let names = [];
    try {
      names = this.fs.readdir(ART).filter((f) => f.endsWith('.svg')).map((f) => f.slice(0, -4));
    } catch (_) {
      return;  // no art folder: every picture shows as missing
    }
    const step = () => {
      for (let i = 0; i < perStep && names.length; i++) this.load(names.shift());
      if (names.length) setTimeout(step, everyMs);
    };
    setTimeout(step, everyMs);
  }

  // `img` drawn at pw x ph device pixels, its colours multiplied by r, g, b (0..255).
  raster(name, img, pw, ph, r, g, b, now) {
    const w = Math.min(pw, MAX_SIDE);
    const h = Math.min(ph, MAX_SIDE);
    const key = `${name}|${w}x${h}|${r},${g},${b}`;
    return this.rasters.get(key, now, () => {
      const s = makeSurface(w, h);
      const c = s.getContext('2d');
      c.drawImage(img, 0, 0, w, h);
      if (r !== 255 || g !== 255 || b !== 255) {
        c.globalCompositeOperation = 'multiply';
        c.fillStyle = `rgb(${r},${g},${b})`;
        c.fillRect(0, 0, w, h);
        c.globalCompositeOperation = 'destination-in';  // keep the picture's own alpha
        c.drawImage(img, 0, 0, w, h);
      }
      return s;
    });
  }
}
