// A damaged save too large to copy aside within localStorage (Chromium gives a site about
// 5 million UTF-16 code units): it moves to IndexedDB, the console says so, and the game
// saves and reloads its progress in the same session; when IndexedDB fails, as much of it as
// fits stays in localStorage, marked as cut. Old copies in localStorage move to IndexedDB too.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { state, skip, waitFor, waitForStart, damagedCopies, servedBrowser } from './support.mjs';

const SAVE = 'whisker-run.save';
const HEAD = '{"format": "whisker-run-save", "values": {"';

const served = servedBrowser();

// A page whose localStorage holds `entries` ({ name: [head, fill, length] }) before the game's
// first load only (a reload finds what the game left); `breakIndexedDB` makes every open of
// IndexedDB fail.
async function openSeeded(entries, breakIndexedDB = false) {
  const context = await served.browser.newContext();
  await context.addInitScript(([seed, broken]) => {
    if (broken) {
      IDBFactory.prototype.open = function open() {
        throw new DOMException('IndexedDB is turned off here', 'InvalidStateError');
      };
    }
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      for (const [name, [head, fill, length]] of Object.entries(seed)) {
        localStorage.setItem(name, head + fill.repeat(length - head.length));
      }
    }
  }, [entries, breakIndexedDB]);
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (m) => (m.type() === 'error' ? problems : warnings).push(m.text()));
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(served.server.url);
  await waitForStart(page);
  return { context, page, problems, warnings };
}

async function localCopies(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
    .filter((k) => k.startsWith('whisker-run.save.corrupt-'))
    .map((k) => [k, localStorage.getItem(k).length])));
}

// The first-run scene saves a fresh store; returns the state once it did.
async function playUntilSaved(page) {
  await waitFor(page, (s) => s.scene === 7, 'a fresh start');
  await skip(page, 7.5);
  return waitFor(page, (s) => s.scene === 3 && s.store.gas === 'bukandorun', 'the story');
}

async function expectGoodSave(page) {
  const saved = await page.evaluate((name) => localStorage.getItem(name), SAVE);
  assert.ok(saved, 'localStorage holds a save');
  assert.ok(saved.length < 10000, `a good save, not the damaged one: ${saved.length} characters`);
  assert.equal(JSON.parse(saved).format, 'whisker-run-save');
}

test('a damaged save of 3 MB moves to IndexedDB, and saving and reloading work again', async () => {
  const length = 3 * 1024 * 1024;
  const { context, page, problems, warnings } = await openSeeded({
    [SAVE]: [HEAD, 'x', length],
    'whisker-run.save.corrupt-20200101T000000Z': ['not a save', '.', 20],
  });
  const said = warnings.filter((w) => w.includes('damaged'));
  assert.equal(said.length, 1, `one console line: ${warnings.join(' | ').slice(0, 2000)}`);
  assert.ok(said[0].length < 600, `a line to read, not the damaged text: ${said[0].length} characters`);
  assert.match(said[0], /Saved progress whisker-run\.save is damaged .*IndexedDB as whisker-run\.save\.corrupt-\d{8}T\d{6}Z/);
  const name = said[0].match(/(whisker-run\.save\.corrupt-\d{8}T\d{6}Z)/)[1];

  const before = await playUntilSaved(page);
  await expectGoodSave(page);

  const copies = await damagedCopies(page, 2);
  assert.deepEqual(copies[name], { length, head: HEAD + 'x'.repeat(60 - HEAD.length), tail: 'x'.repeat(10) },
    'the whole damaged save, as it was');
  assert.equal(copies['whisker-run.save.corrupt-20200101T000000Z']?.length, 20, 'the old copy moved as well');
  assert.deepEqual(await localCopies(page), {}, 'no damaged copy takes room in localStorage');

  await page.reload();
  await waitForStart(page);
  const after = await state(page);
  assert.deepEqual(after.store, before.store);
  assert.equal(after.scene, 0, 'the saved progress loads: past the first run, the main menu');
  assert.deepEqual(problems, []);
  await context.close();
});

test('when IndexedDB fails, the first part of a damaged save that fits stays in localStorage, marked as cut', async () => {
  const length = 5200 * 1000;  // near the whole quota: no room to keep all of it and save
  const { context, page, problems, warnings } = await openSeeded({ [SAVE]: [HEAD, 'y', length] }, true);
  const before = await playUntilSaved(page);
  await expectGoodSave(page);
  const said = await waitForLine(page, warnings, 'IndexedDB (');
  assert.match(said, /Could not keep the damaged whisker-run\.save\.corrupt-\S+ in IndexedDB \(.*\); kept its first \d+ of \d+ bytes in localStorage as whisker-run\.save\.corrupt-\S+\.cut/);
  const copies = await localCopies(page);
  const names = Object.keys(copies);
  assert.equal(names.length, 1, JSON.stringify(copies));
  assert.match(names[0], /\.cut$/);
  assert.ok(copies[names[0]] > length / 2 && copies[names[0]] < length, `a first part: ${copies[names[0]]} of ${length}`);

  await page.reload();
  await waitForStart(page);
  assert.deepEqual((await state(page)).store, before.store, 'saving still works beside the cut copy');
  assert.deepEqual(problems, []);
  await context.close();
});

async function waitForLine(page, lines, part) {
  for (let i = 0; i < 100; i += 1) {
    const found = lines.find((l) => l.includes(part));
    if (found) return found;
    await page.waitForTimeout(50);
  }
  throw new Error(`no console line with "${part}": ${lines.join(' | ')}`);
}
