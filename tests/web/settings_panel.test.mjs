// The main menu's settings panel in headless Chromium on a phone held sideways, by touch: it
// opens over the menu, its volumes and switches reach the game and the settings entry, its
// back button closes it, starting over keeps the old save in IndexedDB and begins as on a
// first start with the settings kept, and a hit in a run pulses the phone.
// With WR_SCREENSHOTS=DIR set it leaves the menu's and the panel's pictures there.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  repo, landscape, state, object, waitFor, centreOf, waitForStart, damagedCopies, intoFirstRun, servedBrowser,
} from './support.mjs';

const served = servedBrowser();
const menu = JSON.parse(readFileSync(path.join(repo, 'data', 'scenes', '0-main-menu.json'), 'utf8'));

// An object's rect on the page: its own, placed in its parents'.
function pageRect(name) {
  const byName = new Map(menu.objects.map((o) => [o.name, o]));
  let o = byName.get(name);
  if (!o || !o.rect) throw new Error(`${name} has no rect in the main menu`);
  let [x, y] = o.rect;
  const [, , w, h] = o.rect;
  for (let p = byName.get(o.parent); p; p = byName.get(p.parent)) {
    if (p.rect) {
      x += p.rect[0];
      y += p.rect[1];
    }
  }
  return [x, y, w, h];
}

async function tapOn(page, name) {
  const at = await centreOf(page, pageRect(name));
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(80);
}

async function shoot(page, name) {
  if (process.env.WR_SCREENSHOTS) await page.screenshot({ path: path.join(process.env.WR_SCREENSHOTS, name) });
}

// A page whose phone records its pulses, on a store past the first run (or a fresh one).
async function openPhone(seedSave) {
  const context = await served.browser.newContext(landscape);
  await context.addInitScript((save) => {
    window.pulses = [];
    Object.defineProperty(navigator, 'vibrate', { value: (ms) => window.pulses.push(ms) || true, configurable: true });
    if (save && !sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('whisker-run.save', save);
    }
  }, seedSave || '');
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(served.server.url);
  await waitForStart(page);
  return { context, page, problems };
}

const pastFirstRun = '{"format": "whisker-run-save", "version": 1, "values": {"Uangikan": {"float": 75}, ' +
  '"gas": {"string": "bukandorun"}, "nyawakucing": {"int": 3}}}';

test('the settings panel by touch: volumes, switches, back, and starting over', async () => {
  const { context, page, problems } = await openPhone(pastFirstRun);
  await waitFor(page, (s) => s.scene === 0, 'the main menu');
  await page.waitForTimeout(300);
  await shoot(page, 'web-menu.png');

  await tapOn(page, 'SettingsButton');
  assert.equal((await object(page, 'SettingsPanel')).active, true, 'the panel opens over the menu');
  await page.waitForTimeout(200);
  await shoot(page, 'web-panel.png');
  await tapOn(page, 'MusicDown');
  await tapOn(page, 'MusicDown');
  await tapOn(page, 'EffectsDown');
  await tapOn(page, 'VibrationButton');
  await tapOn(page, 'ContrastButton');
  let s = await waitFor(page, (x) => x.musicVolume === 80, 'the music at 80 %');
  assert.equal(s.effectsVolume, 90);
  assert.equal(s.vibration, false);
  assert.equal(s.highContrast, true);
  assert.equal(s.muted, false, 'the volumes are not mute');
  const kept = await page.evaluate(() => localStorage.getItem('whisker-run.settings'));
  assert.match(kept, /"musicVolume": \{"int": 80\}/, kept);
  assert.match(kept, /"vibration": \{"int": 0\}/, kept);
  await tapOn(page, 'VibrationButton');
  await tapOn(page, 'SettingsClose');
  assert.equal((await object(page, 'SettingsPanel')).active, false, 'the back button closes it');
  assert.equal((await state(page)).scene, 0);

  await tapOn(page, 'SettingsButton');
  await tapOn(page, 'StartOver');
  await page.waitForTimeout(200);
  await shoot(page, 'web-start-over.png');
  await tapOn(page, 'StartOverYes');
  s = await waitFor(page, (x) => x.scene === 7, 'the welcome, as on a first start');
  assert.equal(s.store.Uangikan, undefined, 'a fresh store');
  assert.equal(s.musicVolume, 80, 'the settings stay');
  const copies = Object.entries(await damagedCopies(page));
  assert.equal(copies.length, 1, JSON.stringify(copies));
  assert.match(copies[0][0], /^whisker-run\.save\.corrupt-/);
  assert.equal(copies[0][1].head, pastFirstRun.slice(0, 60), 'the old save, kept in IndexedDB as it was');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a hit in a run pulses the phone', async () => {
  const { context, page } = await openPhone('');
  await intoFirstRun(page);
  // The run's first fly reaches a cat that does not jump about 4 s in.
  await page.waitForFunction(() => window.pulses.length > 0, null, { timeout: 15000 });
  assert.equal(await page.evaluate(() => window.pulses[0]), 60);
  await context.close();
});
