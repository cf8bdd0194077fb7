// The web build in headless Chromium, on a phone-sized touch screen: it loads cleanly, plays
// by taps and keys, shows the hints for the device in hand, keeps progress across reloads, keeps a damaged save aside, pauses a run
// when hidden, and plays offline once loaded.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage, upright, state, object, skip, waitFor, tap, canvasVariety, centreOf, rectOf, waitForStart,
  intoFirstRun, damagedCopies, intoTutorial, drawn, servedBrowser,
} from './support.mjs';

const served = servedBrowser();

test('loads without console errors and shows the game on the canvas', async () => {
  const { context, page, problems } = await openPage(served.browser, served.server.url);
  const firstFrame = await page.evaluate(() => performance.getEntriesByName('wr-first-frame')[0].startTime);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation`);
  await page.waitForTimeout(500);
  const seen = await canvasVariety(page);
  assert.ok(seen.colours > 20 && seen.lit > 0.5, `the canvas shows a picture, not a blank: ${JSON.stringify(seen)}`);
  assert.equal(await page.isVisible('#loading'), false, 'the loading screen is gone');
  assert.equal(await page.isVisible('#hint'), false, 'no hint to turn a phone already sideways');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a fresh store goes through the first scenes by taps, and a tap on jump makes the cat jump', async () => {
  const { context, page, problems } = await openPage(served.browser, served.server.url);
  await intoFirstRun(page);
  const standing = await object(page, 'Cat1');
  await tap(page, 1, 'JumpButton');
  let highest = standing.y;
  for (let i = 0; i < 20; i += 1) {
    await page.waitForTimeout(25);
    highest = Math.max(highest, (await object(page, 'Cat1')).y);
  }
  assert.ok(highest > standing.y + 0.5, `the cat rose from ${standing.y} to ${highest}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('two fingers at once: jump and pause in the same touch', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await intoFirstRun(page);
  const jump = await centreOf(page, rectOf(1, 'JumpButton'));
  const pause = await centreOf(page, rectOf(1, 'PauseButton'));
  const cdp = await context.newCDPSession(page);
  const standing = await object(page, 'Cat1');
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ x: jump.x, y: jump.y, id: 1 }, { x: pause.x, y: pause.y, id: 2 }],
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const paused = await waitFor(page, (s) => s.timeScale === 0, 'the pause');
  assert.equal(paused.scene, 1);
  assert.ok((await object(page, 'Cat1')).y > standing.y, 'the jump began in the frame of the touch');
  await context.close();
});

test('keyboard and mouse play too', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await intoFirstRun(page);
  const standing = await object(page, 'Cat1');
  await page.keyboard.press('Space');
  await page.waitForTimeout(150);
  assert.ok((await object(page, 'Cat1')).y > standing.y + 0.3, 'Space jumps');
  const pause = await centreOf(page, rectOf(1, 'PauseButton'));
  await page.mouse.click(pause.x, pause.y);
  await waitFor(page, (s) => s.timeScale === 0, 'a click on pause');
  await context.close();
});

test('keys of one\'s own: a remapped jump jumps, the old key does not, and high contrast marks hazards', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await page.evaluate(() => localStorage.setItem('whisker-run.settings', JSON.stringify({
    format: 'whisker-run-save', version: 1,
    values: { highContrast: { int: 1 }, keys: { string: 'jump=J slide=Down skill=X pause=Escape' } },
  })));
  await page.reload();
  await waitForStart(page);
  await page.evaluate(() => {
    const r = window.whiskerRun.renderer;
    const band = r.markBand.bind(r);
    window.bandsDrawn = 0;
    r.markBand = (...a) => { window.bandsDrawn += 1; band(...a); };
  });
  await intoFirstRun(page);
  const standing = await object(page, 'Cat1');
  await page.keyboard.press('Space');
  await page.waitForTimeout(150);
  assert.ok((await object(page, 'Cat1')).y < standing.y + 0.1, 'Space jumps no more');
  await page.keyboard.press('KeyJ');
  await page.waitForTimeout(150);
  assert.ok((await object(page, 'Cat1')).y > standing.y + 0.3, 'J jumps');
  const until = Date.now() + 10000;
  while ((await drawn(page)).marks === 0 && Date.now() < until) await page.waitForTimeout(100);
  assert.ok((await drawn(page)).marks > 0, 'a hazard or a pickup came, marked');
  assert.ok(await page.evaluate(() => window.bandsDrawn) > 0, 'the canvas drew its bands');
  await context.close();
});

test('a touch screen shows taps and no key caps, until a key is pressed; a desktop shows keys', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await intoTutorial(page);
  const keyCapTexts = ['Space', '↑', '↓', 'S', 'X', 'Esc'];
  const touch = await drawn(page);
  assert.equal(touch.hints, 'touch');
  assert.ok(touch.texts.includes('How to play'), 'the tutorial is open');
  assert.equal(touch.pictures.filter((p) => p === 'key-cap').length, 0, 'no key caps');
  assert.deepEqual(touch.texts.filter((t) => keyCapTexts.includes(t)), []);
  assert.equal(touch.pictures.filter((p) => p.startsWith('hand-')).length, 4, 'the hands show taps and swipes');
  const drawnBefore = (await state(page)).framesDrawn;
  await page.keyboard.press('KeyQ');  // a key the game does not use
  const keys = await waitFor(page, (s) => s.framesDrawn > drawnBefore, 'the page to draw again')
    .then(() => drawn(page));
  assert.equal(keys.hints, 'keys');
  assert.equal(keys.pictures.filter((p) => p === 'key-cap').length, 7, 'six key caps and the skill button\'s');
  assert.deepEqual(keyCapTexts.filter((t) => !keys.texts.includes(t)), []);
  assert.equal(keys.pictures.filter((p) => p.startsWith('hand-')).length, 0);
  await context.close();

  const desktop = await openPage(served.browser, served.server.url, { viewport: { width: 1280, height: 720 } });
  assert.equal((await drawn(desktop.page)).hints, 'keys', 'a mouse and a keyboard: keys from the start');
  await desktop.context.close();
});

test('hiding the page during a run pauses it', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await intoFirstRun(page);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, (s) => s.timeScale === 0, 'the run to pause');
  await context.close();
});

test('progress survives a reload', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  await skip(page, 7.5);
  const before = await waitFor(page, (s) => s.scene === 3 && s.store.gas === 'bukandorun', 'the story');
  const saved = await page.evaluate(() => localStorage.getItem('whisker-run.save'));
  assert.match(saved, /"format": "whisker-run-save"/, 'the desktop\'s document');
  await page.reload();
  await waitForStart(page);
  const after = await state(page);
  assert.deepEqual(after.store, before.store);
  assert.equal(after.scene, 0, 'a store past the first run stays on the main menu');
  await context.close();
});

test('a damaged save is kept aside and the game starts from defaults', async () => {
  const context = await served.browser.newContext();
  await context.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('whisker-run.save', '{"format": "whisker-run-save", "values": {');
    }
  });
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (m) => (m.type() === 'error' ? problems : warnings).push(m.text()));
  await page.goto(served.server.url);
  await waitForStart(page);
  const s = await waitFor(page, (x) => x.scene === 7, 'a fresh start');
  assert.equal(s.store.nyawakucing, 2, 'defaults, then the first-run scene');
  const kept = Object.entries(await damagedCopies(page));
  assert.equal(kept.length, 1, JSON.stringify(kept));
  assert.match(kept[0][0], /^whisker-run\.save\.corrupt-/);
  assert.equal(kept[0][1].head, '{"format": "whisker-run-save", "values": {', 'kept in IndexedDB as it was');
  const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.corrupt-')));
  assert.deepEqual(left, [], 'nothing of it left in localStorage');
  assert.ok(warnings.some((w) => w.includes('damaged')), `a console message says so: ${warnings.join(' | ')}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('held upright, the game is letterboxed with a hint to turn the phone, and still plays', async () => {
  const { context, page, problems } = await openPage(served.browser, served.server.url, upright);
  assert.equal(await page.isVisible('#hint'), true);
  const hint = await page.locator('#hint').boundingBox();
  const game = await centreOf(page, [0, 0, 0, 0]);  // the page's top left corner
  assert.ok(hint.y + hint.height <= game.y + 1, 'the hint sits in the bar above the game, not over it');
  await page.waitForTimeout(300);
  assert.ok((await canvasVariety(page)).colours > 20);
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  assert.deepEqual(problems, []);
  await context.close();
});

test('once loaded, the game plays offline', async () => {
  const { context, page } = await openPage(served.browser, served.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await waitForStart(page);
  assert.equal((await state(page)).started, true);
  await context.close();
});
