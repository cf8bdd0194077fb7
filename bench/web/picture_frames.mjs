// How much of each frame the page spends on pictures while a run plays, in headless Chromium
// at normal speed and with the CPU slowed four times (CDP's CPU throttling, as a cheap phone):
// the worst main-thread picture time of one frame (the time inside the renderer's picture
// calls: copying prepared rasters, and rasterising whatever a frame finds unprepared), and how
// many pictures frames had to rasterise and tinted copies they had to make themselves,
// entering the run, at its first hit (the rim flash, the hero's red flash) and at its end (the
// game-over burst and panel). WR_SLOWEST=1 also names the costliest calls of each stretch's
// worst frame. WR_RUNS=N sets the runs at each speed (5). Needs
// scripts/build-web.sh first; run with `node bench/web/picture_frames.mjs` (uses tests/web's
// playwright-core: `cd tests/web && npm ci`).

import { serve, launch, landscape, waitForStart, object, skip, intoFirstRun } from '../../tests/web/support.mjs';

// Times each frame's picture calls; `phase` names the stretch the frames are counted under.
// The timing allocates nothing per call (no argument arrays, no records unless `slowest` asks
// for the costliest calls), so that the garbage it would make is not collected inside the
// timed calls and counted as picture time. Every run frame's time goes into `times`.
function instrument(slowest) {
  const { renderer, pictures } = window.whiskerRun;
  const record = { phase: 'before', frames: {}, times: [] };
  const times = new Float64Array(1 << 16);
  let frames = 0;
  // Calls over 0.3 ms, as [start, end, the frame's place in `times`]: the bench looks up the
  // garbage collections that fell inside them in Chromium's trace.
  const long = new Float64Array(3 * (1 << 14));
  let longCount = 0;
  let callsFrom = 0;  // the first long call of the frame being drawn
  const timed = (start, ms) => {
    spent += ms;
    if (ms > 0.3 && longCount < long.length / 3) {
      long[3 * longCount] = start;
      long[3 * longCount + 1] = start + ms;
      long[3 * longCount + 2] = -1;
      longCount += 1;
    }
  };
  let spent = 0;
  let calls = [];
  let rasters = pictures.rasterisedOnFrame;
  let tints = pictures.tintedOnFrame;
  const picture = renderer.picture.bind(renderer);
  renderer.picture = (name, x, y, w, h, r, g, b, a, fill, method) => {
    const start = performance.now();
    picture(name, x, y, w, h, r, g, b, a, fill, method);
    const ms = performance.now() - start;
    timed(start, ms);
    if (slowest) calls.push({ ms, args: [name, x, y, w, h] });
  };
  const piece = renderer.picturePiece.bind(renderer);
  renderer.picturePiece = (name, rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a) => {
    const start = performance.now();
    piece(name, rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a);
    const ms = performance.now() - start;
    timed(start, ms);
    if (slowest) calls.push({ ms, args: [name, dx, dy, dw, dh] });
  };
  const end = renderer.endFrame.bind(renderer);
  renderer.endFrame = () => {
    end();
    // Before the run, frames of the welcome and the story are counted apart: the bench skips
    // their game time, so their pictures may not be prepared yet as they would be for a player.
    const name = record.phase === 'entering the run' && window.whiskerRun.module._wr_scene() !== 1
      ? 'the welcome and the story (not the run\'s)' : record.phase;
    const f = (record.frames[name] ||= { count: 0, worst: 0, rasterised: 0, tinted: 0, slowest: [] });
    f.count += 1;
    if (slowest && spent > f.worst) {
      // The worst frame's costliest calls: what to look at first.
      f.slowest = calls.sort((a, b) => b.ms - a.ms).slice(0, 3).map(({ ms, args }) => {
        const [name, ...rest] = args;
        return `${name}(${rest.map((v) => Math.round(v)).join(',')}) ${ms.toFixed(2)} ms`;
      });
    }
    f.worst = Math.max(f.worst, spent);
    f.rasterised += pictures.rasterisedOnFrame - rasters;
    f.tinted += pictures.tintedOnFrame - tints;
    if (name !== 'before' && !name.includes('not the run') && frames < times.length) {
      for (let i = callsFrom; i < longCount; i += 1) long[3 * i + 2] = frames;
      times[frames++] = spent;
    }
    callsFrom = longCount;
    rasters = pictures.rasterisedOnFrame;
    tints = pictures.tintedOnFrame;
    spent = 0;
    if (slowest) calls = [];
  };
  window.wrPictureFrames = record;
  window.wrPictureTimes = () => Array.from(times.subarray(0, frames));
  window.wrLongCalls = () => Array.from(long.subarray(0, 3 * longCount));
}

// The picture time of each run frame without the garbage collections that fell inside its
// calls: Chromium's trace gives each collection on the page's thread (MinorGC, MajorGC); the
// page's clock is matched to the trace's by a user-timing mark. The frames' picture calls
// make no garbage of their own, so such a pause is the rest of the page's doing.
function withoutCollections(times, long, events) {
  const clock = events.find((e) => e.name === 'wr-trace-clock');
  if (!clock) return null;
  const offset = clock.ts / 1000 - clock.args.data.startTime;  // trace ms - page ms
  const collections = events
    .filter((e) => e.ph === 'X' && e.tid === clock.tid && (e.name === 'MinorGC' || e.name === 'MajorGC'))
    .map((e) => [e.ts / 1000 - offset, (e.ts + e.dur) / 1000 - offset]);
  const out = [...times];
  let inside = 0;
  for (let i = 0; i < long.length; i += 3) {
    const [start, end, frame] = [long[i], long[i + 1], long[i + 2]];
    if (frame < 0) continue;
    for (const [from, to] of collections) {
      const overlap = Math.min(end, to) - Math.max(start, from);
      if (overlap > 0) {
        out[frame] -= overlap;
        inside += overlap;
      }
    }
  }
  return { times: out, inside, collections: collections.length };
}

const phase = (page, name) => page.evaluate((n) => { window.wrPictureFrames.phase = n; }, name);

async function measure(browser, url, rate) {
  const context = await browser.newContext(landscape);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(url);
  await waitForStart(page);
  await page.evaluate(instrument, !!process.env.WR_SLOWEST);
  // The welcome lasts 7.5 s and the story half a minute: the page prepares the run's pictures
  // in that idle time. The test hooks skip the game time, so part of the welcome's real time
  // is waited for here, until the run's pictures are ready (at most 6 s).
  const prepareStart = Date.now();
  await page.waitForFunction(() => {
    const p = window.whiskerRun.preparer;
    return p && p.listed && !p.queue.some((i) => i.urgent);
  }, null, { timeout: 6000, polling: 100 }).catch(() => {});
  const prepareSeconds = (Date.now() - prepareStart) / 1000;
  // Garbage collections on the page's thread are traced through the run.
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['devtools.timeline', 'v8', 'blink.user_timing'] } });
  await page.evaluate(() => performance.mark('wr-trace-clock'));
  await phase(page, 'entering the run');
  await intoFirstRun(page);
  // Played in real time until the first hit shows its rim flash.
  await phase(page, 'first hit');
  const until = Date.now() + 30000;
  // Looked at five times a second: each look builds the object's state in the page, garbage
  // whose collection would otherwise fall inside the frames' picture calls more often.
  while (Date.now() < until && !(await object(page, 'HitFlash')).active) await page.waitForTimeout(200);
  await page.waitForTimeout(1500);
  // Further hits, quickly, to the end: the game-over burst and panel.
  await phase(page, 'to the end');
  for (let i = 0; i < 40 && !(await object(page, 'GameOverMenu')).active; i += 1) {
    await skip(page, 2);
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(4000);
  const record = await page.evaluate(() => window.wrPictureFrames);
  const times = await page.evaluate(() => window.wrPictureTimes());
  const long = await page.evaluate(() => window.wrLongCalls());
  const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.end');
  await traced;
  await context.close();
  return { record, times, prepareSeconds, withoutGc: withoutCollections(times, long, events) };
}

// The smallest step performance.now() takes on the page, in µs.
async function clockStep(browser, url) {
  const context = await browser.newContext(landscape);
  const page = await context.newPage();
  await page.goto(url);
  const step = await page.evaluate(() => {
    let smallest = Infinity;
    for (let i = 0; i < 2000; i += 1) {
      const a = performance.now();
      let b = performance.now();
      while (b === a) b = performance.now();
      smallest = Math.min(smallest, b - a);
    }
    return `${(smallest * 1000).toFixed(0)} µs (cross-origin isolated: ${crossOriginIsolated})`;
  });
  await context.close();
  return step;
}

const percentile = (xs, p) => {
  const sorted = [...xs].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))] : 0;
};
const median = (xs) => percentile(xs, 50);
const ms = (v) => v.toFixed(2);

// WR_RUNS runs at each speed (5 by default): the worst frame of a run varies widely from run
// to run at x4, so its median and range are given, and the 99th percentile of every run
// frame's picture time.
const runs = Number(process.env.WR_RUNS) || 5;
// Cross-origin isolated, so that performance.now() counts in 5 µs steps: a frame's picture
// time is the sum of some forty short calls, and with the usual 100 µs steps (and their
// jitter) that sum came out up to a millisecond or so off.
const server = await serve(undefined, { isolated: true });
const browser = await launch();
console.log(`performance.now() steps: ${await clockStep(browser, server.url)}`);
for (const rate of [1, 4]) {
  const worsts = [];
  const p99s = [];
  const all = [];
  const gcWorsts = [];
  const gcAll = [];
  for (let run = 0; run < runs; run += 1) {
    const { record, times, prepareSeconds, withoutGc } = await measure(browser, server.url, rate);
    const ofRun = ([name]) => name !== 'before' && !name.includes('not the run');
    const worst = Math.max(...Object.entries(record.frames).filter(ofRun).map(([, f]) => f.worst));
    worsts.push(worst);
    p99s.push(percentile(times, 99));
    all.push(...times);
    const parts = Object.entries(record.frames)
      .filter(([name]) => name !== 'before')
      .map(([name, f]) => `${name}: worst ${ms(f.worst)} ms over ${f.count} frames, ${f.rasterised} rasterised and ${f.tinted} tinted on a frame` +
        (process.env.WR_SLOWEST ? ` (slowest calls of the worst: ${f.slowest.join(', ')})` : ''));
    let gc = 'no trace clock found';
    if (withoutGc) {
      gcWorsts.push(Math.max(...withoutGc.times));
      gcAll.push(...withoutGc.times);
      gc = `without garbage collections inside its calls (${ms(withoutGc.inside)} ms of ${withoutGc.collections} collections) worst ${ms(gcWorsts.at(-1))} ms, 99th percentile ${ms(percentile(withoutGc.times, 99))} ms`;
    }
    console.log(`CPU x${rate} run ${run + 1}: worst ${ms(worst)} ms, 99th percentile ${ms(percentile(times, 99))} ms, median ${ms(median(times))} ms over ${times.length} run frames; ${gc} (the run's pictures prepared ${prepareSeconds.toFixed(1)} s after the first frame); ${parts.join('; ')}`);
  }
  console.log(`CPU x${rate}: worst picture time of a run's frame: median ${ms(median(worsts))} ms (${ms(Math.min(...worsts))} to ${ms(Math.max(...worsts))}) over ${runs} runs; ` +
    `99th percentile of every run frame ${ms(percentile(all, 99))} ms (per run ${p99s.map(ms).join(', ')}), 99.9th ${ms(percentile(all, 99.9))} ms`);
  if (gcWorsts.length) {
    console.log(`CPU x${rate}, without garbage collections inside the calls: worst median ${ms(median(gcWorsts))} ms (${ms(Math.min(...gcWorsts))} to ${ms(Math.max(...gcWorsts))}); ` +
      `99th percentile ${ms(percentile(gcAll, 99))} ms, 99.9th ${ms(percentile(gcAll, 99.9))} ms`);
  }
}
await browser.close();
await server.close();
