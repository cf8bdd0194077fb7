// The first visit: time from navigation to the first frame drawn, with an empty cache, on
// localhost and on a slow mobile link, served by scripts/serve-web.sh (packed copies) and, for
// comparison, by a plain server that sends every file unpacked. Needs scripts/build-web.sh
// first; run with `node bench/web/first_visit.mjs` (tests/web's playwright-core).
//
// The slow link is DevTools' "Slow 4G" preset: 562.5 ms latency, 1.44 Mbit/s down, 675 kbit/s
// up; with it the CPU is slowed 4 times (Emulation.setCPUThrottlingRate), as on a modest phone.

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, landscape, repo } from '../../tests/web/support.mjs';
import { serveWeb } from './serving.mjs';

export const SLOW_4G = {
  offline: false,
  latency: 562.5,
  downloadThroughput: (1.6 * 1000 * 1000 / 8) * 0.9,
  uploadThroughput: (750 * 1000 / 8) * 0.9,
};

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Milliseconds from navigation to the first frame, in a fresh context (nothing cached).
export async function firstFrame(browser, url, slow) {
  const context = await browser.newContext(landscape);
  const page = await context.newPage();
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('wr-first-frame').length > 0, null,
    { timeout: 60000, polling: 50 });
  const ms = await page.evaluate(() => performance.getEntriesByName('wr-first-frame')[0].startTime);
  await context.close();
  return ms;
}

async function measure(browser, url, slow, runs) {
  const times = [];
  for (let i = 0; i < runs; i += 1) times.push(await firstFrame(browser, url, slow));
  return `median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();

async function main() {
const site = process.env.WR_SITE || path.join(repo, 'build-web', 'site');
const browser = await launch();
const packed = await serveWeb(site);
const plain = await serve(site);
console.log(`first frame, localhost, serve-web.sh: ${await measure(browser, packed.url, false, 5)}`);
console.log(`first frame, Slow 4G + CPU x4, serve-web.sh (brotli): ${await measure(browser, packed.url, true, 3)}`);
console.log(`first frame, Slow 4G + CPU x4, unpacked files: ${await measure(browser, plain.url, true, 3)}`);
await packed.close();
await plain.close();
await browser.close();
}
