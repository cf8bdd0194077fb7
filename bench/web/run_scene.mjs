// The browser version's figures in headless Chromium (software drawing, no GPU): time to the
// first frame, the run scene's frames per second as the page plays it (animation frames, and
// what one animation frame costs: the game's frames plus drawing), and how many run frames per
// second the module itself steps with no drawing. Needs scripts/build-web.sh first; run with
// `node bench/web/run_scene.mjs` (uses tests/web's playwright-core: `cd tests/web && npm ci`).

import { serve, launch, openPage, intoFirstRun } from '../../tests/web/support.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serve();
const browser = await launch();

const firstFrames = [];
for (let i = 0; i < 5; i += 1) {
  const { context, page } = await openPage(browser, server.url);
  firstFrames.push(await page.evaluate(() => performance.getEntriesByName('wr-first-frame')[0].startTime));
  await context.close();
}
console.log(`first frame: median ${median(firstFrames).toFixed(0)} ms after navigation (${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

const { context, page } = await openPage(browser, server.url);
await intoFirstRun(page);

// Five seconds of the page playing the run: animation frames, and the time each one spends in
// the module (the game's frames and the drawing on the canvas).
const played = await page.evaluate(() => new Promise((resolve) => {
  const m = window.whiskerRun.module;
  const tick = m._wr_tick;
  const costs = [];
  m._wr_tick = (t) => { const s = performance.now(); tick(t); costs.push(performance.now() - s); };
  const start = performance.now();
  setTimeout(() => {
    m._wr_tick = tick;
    const seconds = (performance.now() - start) / 1000;
    costs.sort((a, b) => a - b);
    resolve({ fps: costs.length / seconds, median: costs[Math.floor(costs.length / 2)],
      p95: costs[Math.floor(costs.length * 0.95)], worst: costs[costs.length - 1] });
  }, 5000);
}));
console.log(`run scene as played: ${played.fps.toFixed(1)} animation frames/s; each costs median ${played.median.toFixed(2)} ms, 95th percentile ${played.p95.toFixed(2)} ms, worst ${played.worst.toFixed(2)} ms (budget 16.7 ms)`);

const stepped = await page.evaluate(() => {
  const m = window.whiskerRun.module;
  const frames = 1800;
  return frames / (m._wr_test_run_frames(frames) / 1000);
});
console.log(`run scene stepped by the module alone: ${stepped.toFixed(0)} frames/s`);

await context.close();
await browser.close();
await server.close();
