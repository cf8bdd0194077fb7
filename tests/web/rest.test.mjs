// The page at rest: on a still main menu it stops asking for animation frames (a phone's
// battery is spared), and a tap wakes it at once.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, waitForStart, waitFor, skip, tap, servedBrowser } from './support.mjs';

const served = servedBrowser();

// Counts the page's requestAnimationFrame calls from its first script on.
function countAnimationFrames() {
  window.wrAnimationFramesAsked = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => {
    window.wrAnimationFramesAsked += 1;
    return ask(f);
  };
}

const asked = (page) => page.evaluate(() => window.wrAnimationFramesAsked);

test('a still main menu asks for at most 2 animation frames a second, and a tap wakes it', async () => {
  const { context, page, problems } = await openPage(served.browser, served.server.url);
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  await skip(page, 7.5);  // past the first run: a reload opens on the main menu
  await waitFor(page, (s) => s.scene === 3, 'the story');
  await context.addInitScript(countAnimationFrames);
  await page.reload();
  await waitForStart(page);
  await waitFor(page, (s) => s.scene === 0, 'the main menu');
  await page.waitForTimeout(1000);  // the menu settles

  const seconds = 4;
  const from = await asked(page);
  const framesFrom = (await waitFor(page, () => true, 'the state')).frame;
  await page.waitForTimeout(seconds * 1000);
  const perSecond = ((await asked(page)) - from) / seconds;
  assert.ok(perSecond <= 2, `at rest the page asked for ${perSecond} animation frames a second`);
  const rested = (await waitFor(page, () => true, 'the state')).frame - framesFrom;
  assert.ok(rested < seconds * 60, 'the game did not tick on every frame while at rest');

  await tap(page, 0, 'StoryButton');
  const woken = await waitFor(page, (s) => s.scene === 3, 'the story, after a tap on the resting menu', 2000);
  assert.ok(woken.frame >= framesFrom + seconds * 60, `the frames of the rest were caught up (frame ${woken.frame})`);
  assert.deepEqual(problems, []);
  await context.close();
});
