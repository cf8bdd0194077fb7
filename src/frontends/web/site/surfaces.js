// Offscreen drawing surfaces and the cache that keeps them while they are drawn.

// A 2D canvas of w x h pixels that is never put in the page. A plain canvas element: every
// browser draws SVG images into it (not all do into an OffscreenCanvas).
export function makeSurface(w, h) {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  return c;
}

// Surfaces by key, each dropped once it has not been drawn for `maxAgeMs`.
export class AgingCache {
  constructor(maxAgeMs) {
    this.maxAgeMs = maxAgeMs;
    this.entries = new Map();
    this.lastSweep = 0;
  }

  // The surface kept for `key` (marked as drawn at `now`), or undefined.
  peek(key, now) {
    const e = this.entries.get(key);
    if (e === undefined) return undefined;
    e.used = now;
    return e.value;
  }

  // The surface for `key`, made by `make()` on a miss (make may return null: nothing is kept).
  get(key, now, make) {
    let e = this.entries.get(key);
    if (!e) {
      const value = make();
      if (!value) return null;
      e = { value, used: now };
      this.entries.set(key, e);
    }
    e.used = now;
    return e.value;
  }

  // Called once a frame; looks over the entries about once a second.
  sweep(now) {
    if (now - this.lastSweep < 1000) return;
    this.lastSweep = now;
    for (const [key, e] of this.entries) {
      if (now - e.used > this.maxAgeMs) this.entries.delete(key);
    }
  }

  clear() {
    this.entries.clear();
  }
}
