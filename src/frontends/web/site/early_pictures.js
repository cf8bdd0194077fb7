// The first scene's pictures, prepared from the data package as soon as it arrives, while the
// game's module may still be downloading. The build lists them (first_scene.js: the scene a
// first visit shows first, each picture's size in logical pixels with its tints, and where its
// file lies in the package); the module's own list of that scene (picture_preparer.js) then
// finds them done, and the first frame follows the module's start without waiting for them.

import { MISSING } from './pictures.js';

const SLICE_MS = 12;  // yields after this long, so that the loading screen stays alive

// Device pixels of a logical size at the letterbox's scale, rounded as the module rounds
// (BrowserGame::scenePictureLines: the float size times the float scale, to the nearest).
export function pixelsOf(logical, scale) {
  return Math.floor(Math.fround(logical) * Math.fround(scale) + 0.5);
}

// The table's pictures at `scale`, one item per picture and size with every tint it is drawn
// in, as the preparer lists a scene.
export function itemsAt(table, scale) {
  const items = new Map();
  for (const [name, lw, lh, r, g, b] of table.pictures) {
    const w = pixelsOf(lw, scale);
    const h = pixelsOf(lh, scale);
    if (!(w >= 1 && h >= 1)) continue;
    const key = `${name}|${w}x${h}`;
    if (!items.has(key)) items.set(key, { name, w, h, tints: [] });
    items.get(key).tints.push([r, g, b]);
  }
  return [...items.values()];
}

// Decodes the table's pictures from `data` (the package's bytes) and rasterises them at
// `scale` into `pictures`; resolves to what it did.
export async function prepareEarly(pictures, table, data, scale) {
  const items = itemsAt(table, scale);
  const names = [...new Set(items.map((i) => i.name))].filter((n) => Object.hasOwn(table.files, n));
  await Promise.all(names.map((n) => {
    const [start, end] = table.files[n];
    return pictures.decode(n, new Uint8Array(data, start, end - start));
  }));
  let prepared = 0;
  let slice = performance.now();
  for (const item of items) {
    const img = pictures.images.get(item.name);
    if (!img || img === MISSING) continue;
    if (item.tints.every(([r, g, b]) => pictures.isPrepared(item.name, item.w, item.h, r, g, b))) continue;
    pictures.prepare(item.name, img, item.w, item.h, item.tints);
    prepared += 1;
    if (performance.now() - slice > SLICE_MS) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      slice = performance.now();
    }
  }
  return { scene: table.scene, scale, decoded: names.length, prepared };
}
