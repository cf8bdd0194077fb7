// How much of each frame the page spends on pictures while a run plays, in headless Chromium
// at normal speed and with the CPU slowed four times (CDP's CPU throttling, as a cheap phone):
// the worst main-thread picture time of one frame (the time inside the renderer's picture
// calls: copying prepared rasters, and rasterising whatever a frame finds unprepared), and how
// many pictures frames had to rasterise and tinted copies they had to make themselves,
// entering the run, at its first hit (the rim flash, the hero's red flash) and at its end (the
// game-over burst and panel). WR_SLOWEST=1 also names the costliest calls of each stretch's
// worst frame. Needs
// scripts/build-web.sh first; run with `node bench/web/picture_frames.mjs` (uses tests/web's
// playwright-core: `cd tests/web && npm ci`).

import { serve, launch, landscape, waitForStart, object, skip, intoFirstRun } from '../../tests/web/support.mjs';

// Times each frame's picture calls; `phase` names the stretch the frames are counted under.
function instrument() {
  const { renderer, pictures } = window.whiskerRun;
  const record = { phase: 'before', frames: {} };
  let spent = 0;
  let calls = [];
  let rasters = pictures.rasterisedOnFrame;
  let tints = pictures.tintedOnFrame;
  for (const method of ['picture', 'picturePiece']) {
    const original = renderer[method].bind(renderer);
    renderer[method] = (...args) => {
      const start = performance.now();
      original(...args);
      const ms = performance.now() - start;
      spent += ms;
      calls.push({ ms, args });
    };
  }
  const end = renderer.endFrame.bind(renderer);
  renderer.endFrame = () => {
    end();
    // Before the run, frames of the welcome and the story are counted apart: the bench skips
    // their game time, so their pictures may not be prepared yet as they would be for a player.
    const name = record.phase === 'entering the run' && window.whiskerRun.module._wr_scene() !== 1
      ? 'the welcome and the story (not the run\'s)' : record.phase;
    const f = (record.frames[name] ||= { count: 0, worst: 0, rasterised: 0, tinted: 0, slowest: [] });
    f.count += 1;
    if (spent > f.worst) {
      // The worst frame's costliest calls: what to look at first.
      f.slowest = calls.sort((a, b) => b.ms - a.ms).slice(0, 3).map(({ ms, args }) => {
        const [name, ...rest] = args;
        return `${name}(${rest.map((v) => Math.round(v)).join(',')}) ${ms.toFixed(2)} ms`;
      });
    }
    f.worst = Math.max(f.worst, spent);
    f.rasterised += pictures.rasterisedOnFrame - rasters;
    f.tinted += pictures.tintedOnFrame - tints;
    rasters = pictures.rasterisedOnFrame;
    tints = pictures.tintedOnFrame;
    spent = 0;
    calls = [];
  };
  window.wrPictureFrames = record;
}

const phase = (page, name) => page.evaluate((n) => { window.wrPictureFrames.phase = n; }, name);

async function measure(browser, url, rate) {
  const context = await browser.newContext(landscape);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(url);
  await waitForStart(page);
  await page.evaluate(instrument);
  // The welcome lasts 7.5 s and the story half a minute: the page prepares the run's pictures
  // in that idle time. The test hooks skip the game time, so part of the welcome's real time
  // is waited for here, until the run's pictures are ready (at most 6 s).
  const prepareStart = Date.now();
  await page.waitForFunction(() => {
    const p = window.whiskerRun.preparer;
    return p && !p.queue.some((i) => i.urgent);
  }, null, { timeout: 6000, polling: 100 }).catch(() => {});
  const prepareSeconds = (Date.now() - prepareStart) / 1000;
  await phase(page, 'entering the run');
  await intoFirstRun(page);
  // Played in real time until the first hit shows its rim flash.
  await phase(page, 'first hit');
  const until = Date.now() + 30000;
  while (Date.now() < until && !(await object(page, 'HitFlash')).active) await page.waitForTimeout(20);
  await page.waitForTimeout(1500);
  // Further hits, quickly, to the end: the game-over burst and panel.
  await phase(page, 'to the end');
  for (let i = 0; i < 40 && !(await object(page, 'GameOverMenu')).active; i += 1) {
    await skip(page, 2);
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(4000);
  const record = await page.evaluate(() => window.wrPictureFrames);
  await context.close();
  return { record, prepareSeconds };
}

const server = await serve();
const browser = await launch();
for (const rate of [1, 4]) {
  const { record, prepareSeconds } = await measure(browser, server.url, rate);
  const ofRun = ([name]) => name !== 'before' && !name.includes('not the run');
  const all = Object.entries(record.frames).filter(ofRun).map(([, f]) => f);
  const worst = Math.max(...all.map((f) => f.worst));
  const parts = Object.entries(record.frames)
    .filter(([name]) => name !== 'before')
    .map(([name, f]) => `${name}: worst ${f.worst.toFixed(2)} ms over ${f.count} frames, ${f.rasterised} rasterised and ${f.tinted} tinted on a frame` +
      (process.env.WR_SLOWEST ? ` (slowest calls of the worst: ${f.slowest.join(', ')})` : ''));
  console.log(`CPU x${rate}: worst picture time of a frame in the run ${worst.toFixed(2)} ms (the run's pictures prepared ${prepareSeconds.toFixed(1)} s after the first frame); ${parts.join('; ')}`);
}
await browser.close();
await server.close();
