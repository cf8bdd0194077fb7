// What the browser tests share: a small static server for the test build of the page, Debian's
// Chromium through playwright-core, and ways to read the game's state and tap its buttons
// where the scene data puts them.

import { createServer } from 'node:http';
import { before, after } from 'node:test';
import { readFile, stat } from 'node:fs/promises';
import { existsSync, readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');
export const site = process.env.WR_TEST_SITE || path.join(repo, 'build-web', 'test-site');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};

// Serves `root` on a free localhost port; resolves to { url, close }. `isolated` makes the
// page cross-origin isolated (COOP and COEP headers), where performance.now() counts in
// steps of 5 µs rather than 100 µs: benchmarks that add up short calls ask for it.
export async function serve(root = site, { isolated = false } = {}) {
  if (!existsSync(path.join(root, 'index.html'))) {
    throw new Error(`${root} holds no page: build it with scripts/build-web.sh`);
  }
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
      if (!file.startsWith(root)) throw new Error('outside the site');
      if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const body = await readFile(file);
      const isolation = isolated
        ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {};
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...isolation });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://localhost:${port}/`, close: () => new Promise((resolve) => server.close(resolve)) };
}

function findChromium() {
  if (process.env.WR_CHROMIUM) return process.env.WR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (scripts/install-deps.sh does) or set WR_CHROMIUM');
}

export async function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A phone held sideways (or upright), with touch.
export const landscape = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
export const upright = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Opens the page in a new context; collects console errors and page errors in `problems`
// and console warnings in `warnings`.
export async function openPage(browser, url, options = landscape) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url);
  await waitForStart(page);
  return { context, page, problems, warnings };
}

export async function waitForStart(page) {
  await page.waitForFunction(() => window.whiskerRun && performance.getEntriesByName('wr-first-frame').length > 0,
    null, { timeout: 15000 });
}

export async function state(page) {
  return page.evaluate(() => JSON.parse(window.whiskerRun.module.UTF8ToString(window.whiskerRun.module._wr_test_state())));
}

export async function object(page, name) {
  return page.evaluate((n) => {
    const m = window.whiskerRun.module;
    return JSON.parse(m.UTF8ToString(m.ccall('wr_test_object', 'number', ['string'], [n])));
  }, name);
}

// What the page draws now: { hints: 'keys' | 'touch', pictures: [...], texts: [...] }.
export async function drawn(page) {
  return page.evaluate(() => JSON.parse(window.whiskerRun.module.UTF8ToString(window.whiskerRun.module._wr_test_drawn())));
}

// Runs game time quickly (frames with no input, as if the player waited).
// The page may be resting (asking for no animation frames): it is woken to show what came.
export async function skip(page, seconds) {
  await page.evaluate((n) => {
    window.whiskerRun.module._wr_test_run_frames(n);
    window.whiskerRun.wake?.();
  }, Math.round(seconds * 60));
}

export async function waitFor(page, predicate, what, timeout = 5000) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(30);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// The logical page rect [x, y, w, h] of a named object in a scene file.
const sceneFiles = {
  0: '0-main-menu.json', 1: '1-run.json', 3: '3-story.json', 7: '7-first-run.json',
};
export function rectOf(scene, name) {
  const file = path.join(repo, 'data', 'scenes', sceneFiles[scene]);
  const doc = JSON.parse(readFileSync(file, 'utf8'));
  const found = doc.objects.find((o) => o.name === name);
  if (!found || !found.rect) throw new Error(`${name} has no rect in ${file}`);
  return found.rect;
}

// Where the middle of a logical rect is in the page's CSS pixels (the canvas is letterboxed).
export async function centreOf(page, rect) {
  return page.evaluate(([x, y, w, h]) => {
    const box = document.getElementById('game').getBoundingClientRect();
    const scale = Math.min(box.width / 1280, box.height / 720);
    const left = box.left + (box.width - 1280 * scale) / 2;
    const top = box.top + (box.height - 720 * scale) / 2;
    return { x: left + (x + w / 2) * scale, y: top + (y + h / 2) * scale };
  }, rect);
}

export async function tap(page, scene, name) {
  const at = await centreOf(page, rectOf(scene, name));
  await page.touchscreen.tap(at.x, at.y);
}

// How much of the canvas is not one flat colour: a blank or black canvas gives 0.
export async function canvasVariety(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    let lit = 0;
    const step = 4 * 97;
    let samples = 0;
    for (let i = 0; i < data.length; i += step) {
      seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      if (data[i] + data[i + 1] + data[i + 2] > 60) lit += 1;
      samples += 1;
    }
    return { colours: seen.size, lit: lit / samples };
  });
}

// A fresh store into the first run's tutorial: the first-run scene, the story, its last
// button, and the tutorial panel the first run opens on.
export async function intoTutorial(page) {
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  await skip(page, 7.5);
  await waitFor(page, (s) => s.scene === 3, 'the story');
  await skip(page, 24);
  await tap(page, 3, 'StoryGo');
  await waitFor(page, (s) => s.scene === 1, 'the run');
  if (!(await object(page, 'TutorialPanel')).active) throw new Error('the first run did not open on the tutorial');
}

// A fresh store into a run: the tutorial as above, and its "Let's run!".
export async function intoFirstRun(page) {
  await intoTutorial(page);
  await tap(page, 1, 'TutorialGo');
  await waitFor(page, (s) => s.timeScale === 1, 'the run to go');
}

// The damaged save documents the page keeps in IndexedDB (site/damaged_saves.js), once there
// are at least `count` of them: name -> { length, head, tail } (the first 60 and last 10
// characters).
export async function damagedCopies(page, count = 1, timeout = 5000) {
  const until = Date.now() + timeout;
  let found = {};
  while (Date.now() < until) {
    found = await page.evaluate(readDamagedCopies);
    if (Object.keys(found).length >= count) return found;
    await page.waitForTimeout(50);
  }
  throw new Error(`IndexedDB holds ${Object.keys(found).length} damaged copies, not ${count}: ${Object.keys(found)}`);
}

function readDamagedCopies() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('whisker-run');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('damaged-saves')) {
        db.close();
        resolve({});
        return;
      }
      const found = {};
      const cursor = db.transaction('damaged-saves').objectStore('damaged-saves').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(found);
          return;
        }
        found[c.key] = { length: c.value.length, head: c.value.slice(0, 60), tail: c.value.slice(-10) };
        c.continue();
      };
    };
  });
}

// One server of the test site and one browser for a test file: started before its first
// test, closed after its last. Tests read `served.server` and `served.browser`.
export function servedBrowser() {
  const served = { server: null, browser: null };
  before(async () => {
    served.server = await serve();
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}
