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
  // `fs` is the module's file system; it may be given later (`pictures.fs = ...`): pictures
  // handed over as bytes (`decode`) need none.
  constructor(fs = null) {
    this.fs = fs;
    this.images = new Map();  // name -> HTMLImageElement | null (loading) | MISSING
    this.decoding = new Map();  // name -> the promise of a decoding under way
    this.rasters = new AgingCache(3000);  // what frames made themselves, and tints
    // Surfaces made ahead: name -> (sizeNumber(w, h) -> { base, tints: tintNumber -> surface }).
    // Numbers, not strings, so that a frame's look-ups make no garbage.
    this.prepared = new Map();
    // Told of a size a frame found unprepared while another size of the picture is (after a
    // resize): the frame draws that one scaled, this should prepare the size it wanted.
    this.onUnprepared = null;
    this.rasterisedOnFrame = 0;  // SVG rasterisations frames had to do themselves
    this.tintedOnFrame = 0;  // tinted copies frames had to make themselves
    this.wanted = new Set();  // names a drawing skipped because they were still loading
    this.onLoaded = null;  // told when a skipped picture is ready: the screen should be drawn again
    // While the pictures the data package leaves out are still on their way, a picture with no
    // file waits for them (null) rather than being missing; artArrived() ends the wait.
    this.artPending = false;
    this.waitingForArt = new Set();
  }

  // The pictures that came after the data package are in the file system: those that waited
  // for them are loaded (or found missing).
  artArrived() {
    this.artPending = false;
    const names = [...this.waitingForArt];
    this.waitingForArt.clear();
    for (const name of names) {
      this.images.delete(name);
      this.load(name);
    }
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

  // Starts decoding `name` from the module's files; the promise settles when it is ready or
  // known to be missing (that of the decoding under way, if one is).
  load(name) {
    if (this.images.has(name)) return this.decoding.get(name) || Promise.resolve();
    let bytes;
    try {
      bytes = this.fs.readFile(ART + name + '.svg');
    } catch (_) {
      if (this.artPending) {
        this.images.set(name, null);
        this.waitingForArt.add(name);
      } else {
        this.missing(name, 'no file ' + ART + name + '.svg');
      }
      return Promise.resolve();
    }
    return this.decode(name, bytes);
  }

  // Decodes `bytes`, the SVG file of `name` (the page may have them before the module's file
  // system exists); as load().
  decode(name, bytes) {
    if (this.images.has(name)) return this.decoding.get(name) || Promise.resolve();
    this.images.set(name, null);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    const img = new Image();
    // load/error rather than decode(): some browsers fail decode() for SVG images.
    const loaded = new Promise((resolve, reject) => {
      img.onload = resolve;
      img.onerror = reject;
    });
    img.src = url;
    const done = loaded
      .then(() => {
        this.images.set(name, img);
        if (this.wanted.delete(name) && this.onLoaded) this.onLoaded(name);
      })
      .catch(() => this.missing(name, ART + name + '.svg is not a picture the browser can show'))
      .finally(() => {
        URL.revokeObjectURL(url);
        this.decoding.delete(name);
      });
    this.decoding.set(name, done);
    return done;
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
  // prepared surface when there is one. A frame calls this for every picture it draws: the
  // prepared case allocates nothing.
  raster(name, img, pw, ph, r, g, b, now) {
    const tint = tintNumber(r, g, b);
    const sizes = this.prepared.get(name);
    const entry = sizes === undefined ? undefined : sizes.get(sizeNumber(pw, ph));
    if (entry !== undefined) {
      if (tint < 0) return entry.base;
      const ready = entry.tints.get(tint);
      if (ready !== undefined) return ready;
    }
    return this.rasterOnFrame(name, img, pw, ph, r, g, b, now, entry);
  }

  // What raster() finds unprepared: a stand-in of another size, or made on this frame.
  rasterOnFrame(name, img, pw, ph, r, g, b, now, entry) {
    let base = entry && entry.base;
    if (!base) {
      const standIn = this.onUnprepared && this.standIn(name, pw, ph);
      if (standIn) {
        this.onUnprepared(name, pw, ph);
        base = standIn;
      } else {
        base = this.rasters.get(sizeKey(name, pw, ph), now, () => {
          this.rasterisedOnFrame += 1;
          return rasterise(img, pw, ph);
        });
      }
    }
    if (tintNumber(r, g, b) < 0) return base;
    return this.rasters.get(`${name}|${base.width}x${base.height}|${r},${g},${b}`, now, () => {
      this.tintedOnFrame += 1;
      return tinted(base, r, g, b);
    });
  }

  // Rasterises `img` at pw x ph (and the tints asked for) ahead of the frames that draw it.
  prepare(name, img, pw, ph, tints = []) {
    let sizes = this.prepared.get(name);
    if (!sizes) {
      sizes = new Map();
      this.prepared.set(name, sizes);
    }
    const size = sizeNumber(pw, ph);
    let entry = sizes.get(size);
    if (!entry) {
      entry = { base: rasterise(img, pw, ph), tints: new Map() };
      sizes.set(size, entry);
      asBitmap(entry.base, (bitmap) => {
        if (sizes.get(size) === entry) entry.base = bitmap;
      });
    }
    for (const [r, g, b] of tints) {
      const tint = tintNumber(r, g, b);
      if (tint < 0 || entry.tints.has(tint)) continue;
      const surface = tinted(entry.base, r, g, b);
      entry.tints.set(tint, surface);
      asBitmap(surface, (bitmap) => {
        if (entry.tints.get(tint) === surface) entry.tints.set(tint, bitmap);
      });
    }
    return entry.base;
  }

  isPrepared(name, pw, ph, r = 255, g = 255, b = 255) {
    const sizes = this.prepared.get(name);
    const entry = sizes && sizes.get(sizeNumber(pw, ph));
    if (!entry) return false;
    const tint = tintNumber(r, g, b);
    return tint < 0 || entry.tints.has(tint);
  }

  // Lets go of every prepared surface whose "name|WxH" key `keep` does not hold.
  keepPrepared(keep) {
    for (const [name, sizes] of this.prepared) {
      for (const [size, entry] of sizes) {
        if (!keep.has(`${name}|${entry.base.width}x${entry.base.height}`)) sizes.delete(size);
      }
      if (sizes.size === 0) this.prepared.delete(name);
    }
  }

  // The prepared surface of `name` nearest in size to pw x ph, or null.
  standIn(name, pw, ph) {
    let best = null;
    let bestDiff = Infinity;
    for (const { base } of (this.prepared.get(name) || new Map()).values()) {
      const diff = Math.abs(base.width * base.height - pw * ph);
      if (diff < bestDiff) {
        best = base;
        bestDiff = diff;
      }
    }
    return best;
  }
}

function clampSide(v) {
  return Math.min(v, MAX_SIDE);
}

// One number for a raster's size (sides up to MAX_SIDE).
function sizeNumber(pw, ph) {
  return clampSide(pw) * (MAX_SIDE + 1) + clampSide(ph);
}

// One number for a tint, -1 for none (white).
function tintNumber(r, g, b) {
  return r !== 255 || g !== 255 || b !== 255 ? (r << 16) | (g << 8) | b : -1;
}

function sizeKey(name, pw, ph) {
  return `${name}|${clampSide(pw)}x${clampSide(ph)}`;
}

// A prepared surface becomes an ImageBitmap: a canvas's drawing is done when it is first
// drawn from (a frame would pay for it, several ms for a large one on a slow phone) and every
// copy from a canvas takes a snapshot of it; a bitmap is drawn as it is. createImageBitmap
// draws the canvas at once, here, off the frame; the canvas serves until the bitmap is ready.
function asBitmap(surface, ready) {
  if (typeof createImageBitmap !== 'function') return;
  createImageBitmap(surface).then(ready, () => {});  // a failure keeps the canvas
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
