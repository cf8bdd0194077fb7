// Rasterises ahead every picture a scene can show, at the sizes it is drawn at on the canvas
// as it is now, so that the frame a picture first shows in (a first hit's flash, the run's
// start, the game-over panel) only copies pixels. The module lists each scene's pictures
// (_wr_scene_pictures, in device pixels). The first scene's are prepared during loading,
// before its first frame; the rest in the page's idle time, the scene shown first, then the
// run, then the others; after a resize the new sizes likewise, frames meanwhile drawing the
// old sizes scaled. Rasterising an SVG can only be done on the page's thread in every
// browser (workers cannot draw SVG images), hence idle time.

import { MISSING } from './pictures.js';

const RUN_SCENE = 1;  // the scene that animates without pause: prepared first after the shown one
const LONG_IDLE_MS = 40;  // an idle period this long means no frame is waiting: any picture may go
const FIRST_COST_MS_PER_MPX = 30;  // a guess of the rasterising speed until one is measured

export class PicturePreparer {
  constructor(pictures, module, redraw) {
    this.pictures = pictures;
    this.module = module;
    this.redraw = redraw;
    this.scale = null;  // the letterbox scale the lists were made at
    this.scene = -1;
    this.queue = [];  // items still to prepare, the next first
    this.queued = new Set();
    this.wanted = new Set();  // "name|WxH" of every listed picture at this scale
    this.msPerMpx = FIRST_COST_MS_PER_MPX;
    this.idleScheduled = false;
    this.looking = false;
    this.drawAgain = false;  // a frame drew a stand-in: draw again once its size is ready
    this.preparedCount = 0;
    this.listed = false;  // every scene's list has been queued (queueAll) at least once
    pictures.onUnprepared = (name, w, h) => this.unprepared(name, w, h);
  }

  // Prepares everything the scene now shown can show, decoding its pictures first and
  // yielding now and then so that the loading screen stays alive. The other scenes are
  // queued for idle time by queueAll, once the pictures the data package leaves out are in.
  async prepareShown(scale) {
    this.scale = scale;
    this.scene = this.module._wr_scene();
    const items = this.listOf(this.scene);
    await Promise.all([...new Set(items.map((i) => i.name))].map((n) => this.pictures.load(n)));
    let slice = performance.now();
    for (const item of items) {
      if (this.isDone(item)) continue;
      this.prepareOne(item);
      if (performance.now() - slice > 12) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        slice = performance.now();
      }
    }
  }

  // Called as each frame begins: a new scale (a resize) or a new scene reorders the work,
  // once the frame is over (the module is drawing now).
  frameBegins(scale) {
    if (this.scale === null || this.looking) return;
    this.looking = true;
    queueMicrotask(() => {
      this.looking = false;
      this.look(scale);
    });
  }

  look(scale) {
    if (scale !== this.scale) {
      this.scale = scale;
      this.scene = this.module._wr_scene();
      this.queueAll();
      return;
    }
    const scene = this.module._wr_scene();
    if (scene !== this.scene) {
      this.scene = scene;
      this.queueFront(this.listOf(scene));
    }
  }

  // True when every scene is listed and nothing is left to prepare.
  get done() {
    return this.listed && this.queue.length === 0;
  }

  // Every scene's list at the present scale, the shown scene's first, then the run's.
  queueAll() {
    const scenes = String(this.module.UTF8ToString(this.module._wr_scenes())).trim().split(/\s+/).map(Number);
    const order = [this.scene, RUN_SCENE, ...scenes.filter((s) => s !== this.scene && s !== RUN_SCENE)];
    this.queue = [];
    this.queued.clear();
    this.wanted.clear();
    this.listed = true;
    for (const scene of order) {
      for (const item of this.listOf(scene)) {
        this.wanted.add(`${item.name}|${item.w}x${item.h}`);
        // The run's frames follow each other without rest, so its pictures must be ready
        // before it starts: a large one goes in an idle period too short for it while a
        // menu or the story shows (it may cost one of their frames), never during the run.
        item.urgent = scene === RUN_SCENE;
        this.enqueue(item);
      }
    }
    this.schedule();
  }

  queueFront(items) {
    const front = items.filter((i) => !this.isDone(i));
    for (const i of front) this.queued.add(keyOf(i));
    const keys = new Set(front.map(keyOf));
    this.queue = [...front, ...this.queue.filter((i) => !keys.has(keyOf(i)))];
    this.schedule();
  }

  enqueue(item) {
    const key = keyOf(item);
    if (this.queued.has(key) || this.isDone(item)) return;
    this.queued.add(key);
    this.queue.push(item);
  }

  unprepared(name, w, h) {
    this.drawAgain = true;
    this.wanted.add(`${name}|${w}x${h}`);
    this.queueFront([{ name, w, h, tints: [], asked: true }]);
  }

  // Whether `item` may be prepared in an idle period with `left` ms to go. While the run plays,
  // another scene's picture waits for a long idle period (a pause, the game-over menu at
  // rest): the surfaces it makes would bring garbage collections into the run's frames.
  fits(item, left) {
    if (left >= LONG_IDLE_MS || item.asked) return true;
    if (this.scene === RUN_SCENE) return item.urgent && this.cost(item) <= left;
    return this.cost(item) <= left || item.urgent;
  }

  isDone(item) {
    if (!this.pictures.isPrepared(item.name, item.w, item.h)) return false;
    return item.tints.every(([r, g, b]) => this.pictures.isPrepared(item.name, item.w, item.h, r, g, b));
  }

  // The scene's pictures, one item per picture and size with the tints it is drawn in.
  listOf(scene) {
    if (!(scene >= 0)) return [];
    const text = this.module.UTF8ToString(this.module._wr_scene_pictures(scene));
    const items = new Map();
    for (const line of text.split('\n')) {
      const [name, w, h, r, g, b] = line.split(' ');
      if (!name || !(Number(w) >= 1 && Number(h) >= 1)) continue;
      const key = `${name}|${w}x${h}`;
      if (!items.has(key)) items.set(key, { name, w: Number(w), h: Number(h), tints: [] });
      items.get(key).tints.push([Number(r), Number(g), Number(b)]);
    }
    return [...items.values()];
  }

  // Rasterises one item now; false when its picture is not decoded yet (its decoding starts).
  prepareOne(item) {
    const img = this.pictures.image(item.name, false);
    if (img === null) {
      this.pictures.load(item.name).then(() => this.schedule());
      return false;
    }
    if (img === MISSING) return true;
    const start = performance.now();
    this.pictures.prepare(item.name, img, item.w, item.h, item.tints);
    const ms = performance.now() - start;
    const mpx = (item.w * item.h) / 1e6;
    if (mpx > 0.05) this.msPerMpx = 0.7 * this.msPerMpx + 0.3 * (ms / mpx);
    this.preparedCount += 1;
    return true;
  }

  cost(item) {
    return 0.5 + ((item.w * item.h) / 1e6) * this.msPerMpx;
  }

  schedule() {
    if (this.idleScheduled || this.queue.length === 0) return;
    this.idleScheduled = true;
    // No time-out: a large picture of another scene waits through a run for a menu or a pause
    // rather than cost one of its frames.
    const idle = typeof requestIdleCallback === 'function'
      ? (cb) => requestIdleCallback(cb)
      : (cb) => setTimeout(() => cb({ timeRemaining: () => LONG_IDLE_MS, didTimeout: false }), 50);
    idle((deadline) => {
      this.idleScheduled = false;
      this.work(deadline);
    });
  }

  work(deadline) {
    // The first picture that fits the time left; a larger one waits for a longer idle period
    // (a menu at rest: no frame waits then).
    let waiting = false;
    for (let i = 0; i < this.queue.length;) {
      const item = this.queue[i];
      if (this.isDone(item)) {
        this.queue.splice(i, 1);
        this.queued.delete(keyOf(item));
        continue;
      }
      const left = deadline.timeRemaining();
      if (left <= 1) break;
      const fits = this.fits(item, left);
      if (!fits) {
        i += 1;
        continue;
      }
      if (this.prepareOne(item)) {
        this.queue.splice(i, 1);
        this.queued.delete(keyOf(item));
      } else {
        waiting = true;  // tried again once decoded
        i += 1;
      }
    }
    if (this.queue.length === 0 && this.listed) this.pictures.keepPrepared(this.wanted);
    if (this.drawAgain) {
      this.drawAgain = false;
      this.redraw();
    }
    if (this.queue.length && !(waiting && this.queue.every((i) => this.pictures.images.get(i.name) === null))) {
      this.schedule();
    }
  }
}

function keyOf(item) {
  return `${item.name}|${item.w}x${item.h}`;
}
