// The game's pictures: /data/art/NAME.svg from the module's file system, decoded once into
// images, then rasterised once per device-pixel size into offscreen surfaces, because drawing
// an SVG image straight to the canvas every frame is slow; a tint is the size's raster
// multiplied by a colour. Rasterising an SVG takes tens of milliseconds, so the preparer
// (picture_preparer.js) does it ahead, off the frame; a frame only copies what is prepared.

import { AgingCache, makeSurface } from './surfaces.js';

const ART = '/data/art/';
const MAX_SIDE = 4096;  // larger pictures are rasterised at this size and scaled when drawn

export const MISSING = Symbol('missing');

export class Pictures {
  constructor(fs) {
    this.fs = fs;
    this.images = new Map();  // name -> HTMLImageElement | null (loading) | MISSING
    this.rasters = new AgingCache(3000);  // what frames made themselves, and tints
    this.prepared = new Map();  // "name|WxH" (and "name|WxH|r,g,b") -> a surface made ahead
    this.preparedSizes = new Map();  // name -> the "name|WxH" keys of it in `prepared`
    // Told of a size a frame found unprepared while another size of the picture is (after a
    // resize): the frame draws that one scaled, this should prepare the size it wanted.
    this.onUnprepared = null;
    this.rasterisedOnFrame = 0;  // SVG rasterisations frames had to do themselves
    this.tintedOnFrame = 0;  // tinted copies frames had to make themselves
    this.wanted = new Set();  // names a drawing skipped because they were still loading
    this.onLoaded = null;  // told when a skipped picture is ready: the screen should be drawn again
  }

  // The decoded image of `name`, null while it loads, or MISSING when the file is absent or
  // no picture. The first call starts loading it; a drawing that had to skip it (`drawing`)
  // is asked for again once it is ready.
  image(name, drawing = true) {
    let known = this.images.get(name);
    if (known === undefined) {
      this.load(name);
      known = this.images.get(name);
    }
    if (known === null && drawing) this.wanted.add(name);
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

  // `img` drawn at pw x ph device pixels, its colours multiplied by r, g, b (0..255): the
  // prepared surface when there is one.
  raster(name, img, pw, ph, r, g, b, now) {
    const size = sizeKey(name, pw, ph);
    const tint = tintKey(r, g, b);
    const ready = this.prepared.get(size + tint);
    if (ready) return ready;
    let base = this.prepared.get(size);
    if (!base) {
      const standIn = this.onUnprepared && this.standIn(name, pw, ph);
      if (standIn) {
        this.onUnprepared(name, pw, ph);
        base = standIn;
      } else {
        base = this.rasters.get(size, now, () => {
          this.rasterisedOnFrame += 1;
          return rasterise(img, pw, ph);
        });
      }
    }
    if (!tint) return base;
    return this.rasters.get(sizeKey(name, base.width, base.height) + tint, now, () => {
      this.tintedOnFrame += 1;
      return tinted(base, r, g, b);
    });
  }

  // Rasterises `img` at pw x ph (and the tints asked for) ahead of the frames that draw it.
  prepare(name, img, pw, ph, tints = []) {
    const size = sizeKey(name, pw, ph);
    let base = this.prepared.get(size);
    if (!base) {
      base = rasterise(img, pw, ph);
      this.prepared.set(size, base);
      if (!this.preparedSizes.has(name)) this.preparedSizes.set(name, new Set());
      this.preparedSizes.get(name).add(size);
    }
    for (const [r, g, b] of tints) {
      const tint = tintKey(r, g, b);
      if (tint && !this.prepared.has(size + tint)) this.prepared.set(size + tint, tinted(base, r, g, b));
    }
    return base;
  }

  isPrepared(name, pw, ph, r = 255, g = 255, b = 255) {
    return this.prepared.has(sizeKey(name, pw, ph) + tintKey(r, g, b));
  }

  // Lets go of every prepared surface whose "name|WxH" key `keep` does not hold.
  keepPrepared(keep) {
    for (const key of this.prepared.keys()) {
      const size = key.split('|').slice(0, 2).join('|');
      if (keep.has(size)) continue;
      this.prepared.delete(key);
      const name = key.slice(0, key.indexOf('|'));
      const sizes = this.preparedSizes.get(name);
      if (sizes) sizes.delete(size);
    }
  }

  // The prepared surface of `name` nearest in size to pw x ph, or null.
  standIn(name, pw, ph) {
    let best = null;
    let bestDiff = Infinity;
    for (const key of this.preparedSizes.get(name) || []) {
      const s = this.prepared.get(key);
      const diff = Math.abs(s.width * s.height - pw * ph);
      if (diff < bestDiff) {
        best = s;
        bestDiff = diff;
      }
    }
    return best;
  }
}

function clampSide(v) {
  return Math.min(v, MAX_SIDE);
}

function sizeKey(name, pw, ph) {
  return `${name}|${clampSide(pw)}x${clampSide(ph)}`;
}

function tintKey(r, g, b) {
  return r !== 255 || g !== 255 || b !== 255 ? `|${r},${g},${b}` : '';
}

function rasterise(img, pw, ph) {
  const w = clampSide(pw);
  const h = clampSide(ph);
  const s = makeSurface(w, h);
  s.getContext('2d').drawImage(img, 0, 0, w, h);
  return s;
}

// `base` with its colours multiplied by r, g, b, keeping its own alpha.
function tinted(base, r, g, b) {
  const s = makeSurface(base.width, base.height);
  const c = s.getContext('2d');
  c.drawImage(base, 0, 0, base.width, base.height);
  c.globalCompositeOperation = 'multiply';
  c.fillStyle = `rgb(${r},${g},${b})`;
  c.fillRect(0, 0, base.width, base.height);
  c.globalCompositeOperation = 'destination-in';  // keep the picture's own alpha
  c.drawImage(base, 0, 0, base.width, base.height);
  return s;
}
