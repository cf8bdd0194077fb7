// Pictures are rasterised ahead, off the frame: the first frame's before it is drawn, under
// the loading screen, which stays until that frame is drawn whole and then fades; entering
// the run and its first hit (the rim flash, the hero's red flash) rasterise nothing on a frame
// and make no tinted copy there.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { landscape, waitForStart, object, intoFirstRun, servedBrowser } from './support.mjs';

const served = servedBrowser();

// Counts, for every frame drawn, the pictures it drew, those it had to rasterise itself and
// the tinted copies it had to make, the tints it drew, and whether the loading screen was still up; installed before the page's own scripts run.
function watchFrames() {
  window.wrFrames = [];
  // Hooks the renderer as the page hands it out (window.whiskerRun), before any frame.
  const hook = (w) => {
    const { renderer, pictures } = w;
    let drawn = 0;
    let tints = new Set();
    const picture = renderer.picture.bind(renderer);
    renderer.picture = (...a) => {
      drawn += 1;
      if (a[5] !== 255 || a[6] !== 255 || a[7] !== 255) tints.add(`${a[0]} ${a[5]},${a[6]},${a[7]}`);
      picture(...a);
    };
    const piece = renderer.picturePiece.bind(renderer);
    renderer.picturePiece = (...a) => { drawn += 1; piece(...a); };
    let rasterised = pictures.rasterisedOnFrame;
    let tinted = pictures.tintedOnFrame;
    const end = renderer.endFrame.bind(renderer);
    renderer.endFrame = () => {
      const loading = document.getElementById('loading');
      window.wrFrames.push({
        drawn, skipped: renderer.skipped, rasterised: pictures.rasterisedOnFrame - rasterised,
        tinted: pictures.tintedOnFrame - tinted, tints: [...tints],
        loadingUp: !loading.hidden, scene: w.module._wr_scene(),
      });
      end();
      drawn = 0;
      rasterised = pictures.rasterisedOnFrame;
      tinted = pictures.tintedOnFrame;
      tints = new Set();
    };
  };
  let handed;
  Object.defineProperty(window, 'whiskerRun', {
    configurable: true,
    get: () => handed,
    set: (w) => {
      handed = w;
      hook(w);
    },
  });
}

test('the first frame\'s pictures are rasterised before it is drawn, under the loading screen, which then fades', async () => {
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const context = await served.browser.newContext({ ...landscape, reducedMotion });
    const page = await context.newPage();
    await page.addInitScript(watchFrames);
    await page.goto(served.server.url);
    await waitForStart(page);
    const [first] = await page.evaluate(() => window.wrFrames);
    assert.ok(first.drawn > 3, `the first frame draws the welcome's pictures: ${JSON.stringify(first)}`);
    assert.equal(first.scene, 7, 'a fresh store\'s first drawing is the welcome, not a frame of the menu before it');
    assert.equal(first.skipped, 0, 'no picture of the first frame was still loading');
    assert.equal(first.rasterised, 0, 'the first frame rasterised none of its pictures itself');
    assert.ok(first.loadingUp, 'the loading screen was up while the first frame was drawn');
    if (reducedMotion === 'reduce') {
      assert.equal(await page.isVisible('#loading'), false, 'with less motion asked for, it goes at once');
    } else {
      assert.ok(await page.evaluate(() => document.getElementById('loading').classList.contains('fading')));
    }
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 2000 });
    await context.close();
  }
});

test('entering the run and its first hit rasterise no picture and make no tinted copy on a frame', async () => {
  const context = await served.browser.newContext(landscape);
  const page = await context.newPage();
  await page.addInitScript(watchFrames);
  await page.goto(served.server.url);
  await waitForStart(page);
  // A player spends half a minute in the welcome and the story: the idle time the page
  // prepares the run's pictures in. The test skips that game time, so it waits for them.
  await page.waitForFunction(() => window.whiskerRun.preparer && window.whiskerRun.preparer.done, null,
    { timeout: 20000 });
  await page.evaluate(() => { window.wrFrames.length = 0; });
  await intoFirstRun(page);
  const until = Date.now() + 15000;
  while (Date.now() < until && !(await object(page, 'HitFlash')).active) await page.waitForTimeout(20);
  assert.ok((await object(page, 'HitFlash')).active, 'an idle cat is hit within fifteen seconds');
  await page.waitForTimeout(500);
  const frames = await page.evaluate(() => window.wrFrames);
  const inRun = frames.filter((f) => f.scene === 1);
  assert.ok(inRun.length > 30, `frames of the run were drawn: ${inRun.length}`);
  const rasterised = frames.filter((f) => f.rasterised > 0);
  assert.deepEqual(rasterised, [], 'frames that rasterised pictures themselves');
  assert.ok(inRun.some((f) => f.tints.some((t) => t.endsWith(' 255,96,96'))), 'the hit flashed the hero red');
  const tinted = frames.filter((f) => f.tinted > 0);
  assert.deepEqual(tinted, [], 'frames that made tinted copies themselves');
  await context.close();
});
