// The loading screen: the progress bar from the downloads (the game code and emscripten's
// "Downloading data... (x/y)" status), and the error message that replaces it.

import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { FakeElement } from './page_fakes.mjs';
import { LoadingScreen } from '../../src/frontends/web/site/loading_screen.js';

const IDS = ['loading', 'loading-fill', 'loading-status', 'error', 'error-text', 'error-retry'];
let el;
let screen;

beforeEach(() => {
  el = Object.fromEntries(IDS.map((id) => [id, new FakeElement()]));
  el.error.hidden = true;
  screen = new LoadingScreen({ getElementById: (id) => el[id] });
});

function shown() {
  return { bar: el['loading-fill'].style.transform, status: el['loading-status'].textContent };
}

function bar(share, percent) {
  return { bar: `scaleX(${share})`, status: percent === null ? 'Loading…' : `Loading… ${percent}%` };
}

test('emscripten\'s download status moves the bar; other status lines leave it alone', () => {
  // [status line, what the bar then shows (null: as before)]
  for (const [line, expect] of [
    ['Downloading data... (50/200)', bar(0.25, 25)],
    ['Downloading data... (12.5/50)', bar(0.25, 25)],
    ['Downloading data... (199/200)', bar(0.995, 99)],  // 100% only when it is all in
    ['Downloading data... (200/200)', bar(1, 100)],
    ['Downloading data... (0/200)', bar(0, null)],
    ['Downloading data... (250/200)', bar(1, 100)],
    ['Running...', null],
    ['Preparing... (1/2)', null],
    ['Downloading data...', null],
    ['', null],
    [undefined, null],
  ]) {
    screen.progress('data', 10, 100);
    const before = shown();
    screen.setStatus(line);
    assert.deepEqual(shown(), expect ?? before, JSON.stringify(line));
  }
});

test('the bar shows every download together: by bytes, or by whole files while a size is unknown', () => {
  screen.progress('wasm', 50, 100);
  assert.deepEqual(shown(), bar(0.5, 50));
  screen.setStatus('Downloading data... (100/300)');
  assert.deepEqual(shown(), bar(150 / 400, 37));
  // A packed download whose unpacked size is not known: its bytes cannot be weighed.
  screen.progress('other', 1000, 0);
  assert.deepEqual(shown(), bar(0, null), 'none of the three files is in');
  screen.progress('other', 5000, 0, true);
  assert.deepEqual(shown(), bar(1 / 3, 33));
  screen.progress('wasm', 100, 100);
  assert.deepEqual(shown(), bar(2 / 3, 66));
  screen.setStatus('Downloading data... (300/300)');
  assert.deepEqual(shown(), bar(1, 100));
});

test('a download said to be in counts whole, even short of its size', () => {
  screen.progress('wasm', 0, 100);
  screen.progress('data', 40, 100, true);
  assert.deepEqual(shown(), bar(0.5, 50));
});

test('the percentage is the share loaded rounded down, never one less', () => {
  for (let loaded = 0; loaded <= 100; loaded++) {
    screen.progress('data', loaded, 100);
    assert.equal(el['loading-status'].textContent, loaded ? `Loading… ${loaded}%` : 'Loading…', `${loaded} of 100`);
  }
  screen.progress('data', 2, 3);
  assert.equal(el['loading-status'].textContent, 'Loading… 66%');
});

test('before any download of known size the bar is empty and says only that it loads', () => {
  screen.progress('wasm', 500, 0);
  assert.deepEqual(shown(), bar(0, null));
});

test('an error replaces the loading screen with its message, and retry reloads the page', () => {
  let reloads = 0;
  globalThis.location = { reload: () => reloads++ };
  try {
    screen.showError('The game could not be loaded.\nwhisker-run.wasm: HTTP 404');
    assert.equal(el.loading.hidden, true);
    assert.equal(el.error.hidden, false);
    assert.equal(el['error-text'].textContent, 'The game could not be loaded.\nwhisker-run.wasm: HTTP 404');
    el['error-retry'].dispatchEvent(new Event('click'));
    assert.equal(reloads, 1);
  } finally {
    delete globalThis.location;
  }
});

test('hiding the loading screen shows no error', () => {
  screen.hide();
  assert.equal(el.loading.hidden, true);
  assert.equal(el.error.hidden, true);
});
