// What a first visit prepares before the module runs, against what the module then asks for:
// the build's list of the first scene (first_scene.js) is the scene the game shows first and
// its pictures at the canvas's sizes, each file range in the data package holds that picture's
// file, the pictures prepared from it are the ones the first frame draws (the preparer has
// none left to do), and the pictures the package leaves out arrive after the first frame,
// every one of the art folder's.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { landscape, upright, waitForStart, waitFor, skip, servedBrowser, repo } from './support.mjs';

const served = servedBrowser();

// Notes the pictures the first frame drew and rasterised itself; installed before the page
// runs, it hooks the renderer as the page hands it out (window.whiskerRun), before any frame.
function watchFirstFrame() {
  const hook = (w) => {
    const { renderer, pictures } = w;
    const drawn = new Set();
    const picture = renderer.picture.bind(renderer);
    renderer.picture = (name, ...rest) => {
      drawn.add(name);
      picture(name, ...rest);
    };
    const end = renderer.endFrame.bind(renderer);
    renderer.endFrame = () => {
      if (!window.wrFirstFrame) {
        window.wrFirstFrame = { drawn: [...drawn], rasterised: pictures.rasterisedOnFrame, skipped: renderer.skipped };
      }
      end();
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

// [name, viewport]
for (const [name, options] of [
  ['a phone held sideways', landscape],
  ['a phone held upright', upright],
  ['a desktop window', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }],
]) {
  test(`on ${name}, the first scene's pictures are prepared from the data before the module lists them`, async () => {
    const context = await served.browser.newContext(options);
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(served.server.url);
    await waitForStart(page);
    await page.waitForFunction(() => window.whiskerRun.early !== null, null, { timeout: 5000 });
    const seen = await page.evaluate(async () => {
      const { module, firstScene, early, preparer } = window.whiskerRun;
      const scene = module._wr_scene();
      const listed = preparer.listOf(scene).flatMap((i) => i.tints.map((t) => `${i.name} ${i.w}x${i.h} ${t}`));
      const { itemsAt } = window.whiskerRun;
      const ahead = itemsAt(firstScene, early.scale).flatMap((i) => i.tints.map((t) => `${i.name} ${i.w}x${i.h} ${t}`));
      const data = new Uint8Array(await (await fetch('whisker-run.data')).arrayBuffer());
      const files = Object.entries(firstScene.files).map(([name, [start, end]]) => {
        const inPackage = data.subarray(start, end);
        const inModule = module.FS.readFile(`/data/art/${name}.svg`);
        return [name, inPackage.length === inModule.length && inPackage.every((b, i) => b === inModule[i])];
      });
      return {
        scene, firstScene: firstScene.scene, listed: listed.sort(), ahead: ahead.sort(), files,
        early, preparedAtStart: window.whiskerRun.preparedAtStart, first: window.wrFirstFrame,
        pictures: firstScene.pictures.map(([n]) => n),
      };
    });
    assert.equal(seen.firstScene, seen.scene, 'the build\'s first scene is the one the game shows first');
    assert.deepEqual(seen.ahead, seen.listed, 'the pictures prepared ahead are those the module lists, at its sizes');
    assert.deepEqual(seen.files.filter(([, same]) => !same), [], 'file ranges that do not hold the picture\'s file');
    assert.deepEqual(seen.files.map(([n]) => n).sort(), [...new Set(seen.pictures)].sort(), 'every picture has its range');
    assert.ok(seen.early.prepared > 0, `pictures were prepared ahead: ${JSON.stringify(seen.early)}`);
    assert.equal(seen.preparedAtStart, 0, 'the preparer found every picture of the first scene done');
    assert.equal(seen.first.rasterised, 0, 'the first frame rasterised nothing itself');
    assert.equal(seen.first.skipped, 0, 'nor skipped a picture still loading');
    assert.ok(seen.first.drawn.length > 0 && seen.first.drawn.every((n) => seen.pictures.includes(n)),
      `the first frame drew the pictures listed ahead: ${seen.first.drawn}`);
    await context.close();
  });
}

test('the pictures the data package leaves out arrive after the first frame, every one of the art folder\'s', async () => {
  const context = await served.browser.newContext(landscape);
  const page = await context.newPage();
  await page.goto(served.server.url);
  await waitForStart(page);
  await page.waitForFunction(() => window.whiskerRun.artArrived, null, { timeout: 10000 });
  const inModule = await page.evaluate(() => window.whiskerRun.module.FS.readdir('/data/art')
    .filter((f) => f.endsWith('.svg')).sort());
  const onDisk = readdirSync(path.join(repo, 'data', 'art')).filter((f) => f.endsWith('.svg')).sort();
  assert.deepEqual(inModule, onDisk);
  const packaged = await page.evaluate(() => window.whiskerRun.firstScene.files);
  assert.ok(Object.keys(packaged).length < onDisk.length / 4, 'the package itself holds only the first scene\'s');
  // A picture of another scene is the file's, whole.
  const sample = await page.evaluate(() => new TextDecoder().decode(
    window.whiskerRun.module.FS.readFile('/data/art/button-back.svg')));
  assert.equal(sample, readFileSync(path.join(repo, 'data', 'art', 'button-back.svg'), 'utf8'));
  await context.close();
});

test('a visit with a save that opens elsewhere prepares nothing ahead, and its first frame is still drawn whole', async () => {
  const context = await served.browser.newContext(landscape);
  const page = await context.newPage();
  await page.goto(served.server.url);
  await waitForStart(page);
  await waitFor(page, (s) => s.scene === 7, 'the first-run scene');
  await skip(page, 7.5);  // past the first run: a reload opens on the main menu
  await waitFor(page, (s) => s.scene === 3, 'the story');
  await page.addInitScript(watchFirstFrame);
  await page.reload();
  await waitForStart(page);
  const seen = await page.evaluate(() => ({
    early: window.whiskerRun.early, scene: window.whiskerRun.module._wr_scene(), first: window.wrFirstFrame,
    art: window.whiskerRun.artArrived, loadingUp: !document.getElementById('loading').hidden,
    firstScene: window.whiskerRun.firstScene.scene,
  }));
  assert.notEqual(seen.scene, seen.firstScene, 'the save opens another scene');
  assert.equal(seen.early, null, 'nothing was prepared ahead');
  assert.ok(seen.art, 'the pictures the package leaves out came before the first frame');
  assert.deepEqual([seen.first.skipped, seen.first.rasterised], [0, 0], 'the first frame drew every picture, prepared');
  await context.close();
});
