// The page at rest on the main menu: animation frames it asks for a second, game frames it
// runs a second, and the main thread's busy share of a core (CDP's TaskDuration), over ten
// seconds, once the page has settled (it decodes the pictures of other scenes in its first
// seconds). Needs scripts/build-web.sh first (the test site's hooks reach the main menu); run
// with `node bench/web/resting.mjs`.

import { serve, launch, openPage, waitForStart, waitFor, skip } from '../../tests/web/support.mjs';

const SECONDS = 10;

export async function resting(browser, url) {
  const { context, page } = await openPage(browser, url);
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  await skip(page, 7.5);  // past the first run: a reload opens on the main menu
  await context.addInitScript(() => {
    window.wrAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => {
      window.wrAsked += 1;
      return ask(f);
    };
  });
  await page.reload();
  await waitForStart(page);
  await waitFor(page, (s) => s.scene === 0, 'the main menu');
  await page.waitForTimeout(10000);  // the pictures no scene asked for are decoded meanwhile
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const read = () => page.evaluate(() => ({
    asked: window.wrAsked,
    frame: JSON.parse(window.whiskerRun.module.UTF8ToString(window.whiskerRun.module._wr_test_state())).frame,
  }));
  const from = await read();
  const busyFrom = await busy();
  await page.waitForTimeout(SECONDS * 1000);
  const to = await read();
  const busyTo = await busy();
  await context.close();
  return {
    animationFrames: (to.asked - from.asked) / SECONDS,
    gameFrames: (to.frame - from.frame) / SECONDS,
    busy: (100 * (busyTo - busyFrom)) / SECONDS,
  };
}

const server = await serve();
const browser = await launch();
const r = await resting(browser, server.url);
console.log(`main menu at rest: ${r.animationFrames.toFixed(1)} animation frames/s asked, ${r.gameFrames.toFixed(1)} game frames/s run (caught up on waking), main thread busy ${r.busy.toFixed(2)} % of a core`);
await browser.close();
await server.close();
