// Starts Whisker Run in the page: loads the font and the game module (showing the download
// progress), hands the module the host object it draws and plays through, then runs the
// frame loop and feeds it input, resizes and page visibility.

import { CanvasRenderer } from './canvas_renderer.js';
import { CanvasSize } from './canvas_size.js';
import { GAME_FONT, Labels } from './labels.js';
import { LoadingScreen } from './loading_screen.js';
import { PicturePreparer } from './picture_preparer.js';
import { Pictures } from './pictures.js';
import { PointerKeys } from './pointer_keys.js';
import { WebAudio, makeClips } from './web_audio.js';

const FONT_WAIT_MS = 300;  // the game does not wait longer than this for the font to start
const FONT_LOADING_MS = 3000;  // nor the loading screen longer than this to leave over it
const LOADING_AT_MOST_MS = 2000;  // after the first frame, in case none is drawn whole
const WASM = 'whisker-run.wasm';

const canvas = document.getElementById('game');
const loading = new LoadingScreen();
const size = new CanvasSize(canvas, document.getElementById('hint'));
const labels = new Labels();
const audio = new WebAudio();
const fontLoaded = loadFont(labels);
const fontReady = Promise.race([fontLoaded, sleep(FONT_WAIT_MS)]);
const errorLines = [];
let failed = false;
let started = false;
// Asks the game to draw again at the next animation frame (a picture or the font arrived):
// the game draws only when its picture changes.
let redraw = () => {};

// Loading errors that the module cannot report (a data package that did not download throws
// from its request's handler) end the loading screen with a message.
window.addEventListener('error', (e) => {
  if (!started) fail('The game could not be loaded.', e.error || e.message);
});
window.addEventListener('unhandledrejection', (e) => {
  if (!started) fail('The game could not be loaded.', e.reason);
});

unlockAudioOnGestures(audio);
document.addEventListener('contextmenu', (e) => e.preventDefault());
document.addEventListener('gesturestart', (e) => e.preventDefault());  // Safari's pinch zoom
document.addEventListener('dblclick', (e) => e.preventDefault());

start().catch((e) => fail('The game could not start.', e));

async function start() {
  if (typeof window.createWhiskerRun !== 'function') {
    throw new Error('whisker-run.js did not load');
  }
  const renderer = { current: null };
  const host = makeHost(renderer, audio);
  const module = await window.createWhiskerRun({
    host,
    setStatus: (text) => loading.setStatus(text),
    print: (text) => console.log(text),
    printErr: (text) => {
      errorLines.push(text);
      if (errorLines.length > 8) errorLines.shift();
      console.warn(text);
    },
    onAbort: (what) => fail('The game stopped.', what),
    instantiateWasm: (imports, done) => {
      instantiateWithProgress(imports, done).catch((e) => fail('The game could not be loaded.', e));
      return {};  // instantiated asynchronously
    },
  });
  if (failed) return;

  const pictures = new Pictures(module.FS);
  pictures.onLoaded = () => redraw();
  renderer.current = new CanvasRenderer(canvas, pictures, labels);
  await fontReady;

  size.apply();
  module._wr_resize(canvas.width, canvas.height);
  if (module._wr_start(Date.now()) !== 0) {
    fail(errorLines.length ? errorLines.join('\n') : 'The game data could not be read.');
    return;
  }
  module._wr_settle();  // the first scene to draw is known from here
  started = true;
  redraw = () => module._wr_redraw();
  if (typeof module._wr_test_state === 'function') window.whiskerRun = { module, pictures, renderer: renderer.current };

  // The loading screen stays until a frame is drawn whole: every picture of the first scene
  // rasterised (the frames only copy them), the font in.
  const preparer = new PicturePreparer(pictures, module, () => redraw());
  await Promise.all([
    preparer.prepareShown(Math.min(Math.fround(canvas.width / 1280), Math.fround(canvas.height / 720))),
    Promise.race([fontLoaded, sleep(FONT_LOADING_MS)]),
  ]);
  renderer.current.preparer = preparer;
  if (window.whiskerRun) window.whiskerRun.preparer = preparer;
  renderer.current.onFrameDrawn = (whole) => {
    if (!whole) return;
    renderer.current.onFrameDrawn = null;
    loading.fadeOut();
  };
  setTimeout(() => loading.fadeOut(), LOADING_AT_MOST_MS);

  const input = new PointerKeys(canvas, module, (e) => size.toCanvas(e));
  const frame = (timestamp) => {
    if (failed) return;
    requestAnimationFrame(frame);
    try {
      if (size.apply()) module._wr_resize(canvas.width, canvas.height);
      module._wr_tick(timestamp);
    } catch (e) {
      fail('The game stopped.', e);
    }
  };
  requestAnimationFrame(frame);
  followVisibility(module, input, audio);
  makeClips(audio);
  registerServiceWorker();
}

// The object the game module calls to draw and to play sound.
function makeHost(renderer, audio) {
  return {
    beginFrame: (...a) => renderer.current.beginFrame(...a),
    picture: (...a) => renderer.current.picture(...a),
    picturePiece: (...a) => renderer.current.picturePiece(...a),
    text: (...a) => renderer.current.text(...a),
    endFrame: () => renderer.current.endFrame(),
    soundStart: (channel, clip, loop, volume) => audio.soundStart(channel, clip, loop, volume),
    soundStop: (channel) => audio.soundStop(channel),
    soundVolume: (channel, volume) => audio.soundVolume(channel, volume),
    setMuted: (muted) => audio.setMuted(!!muted),
  };
}

// Fetches the wasm file with progress for the loading bar, then instantiates it.
async function instantiateWithProgress(imports, done) {
  const response = await fetch(WASM, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${WASM}: HTTP ${response.status}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  let bytes;
  if (response.body && response.body.getReader) {
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      chunks.push(value);
      loaded += value.length;
      loading.progress('wasm', loaded, Math.max(total, loaded));
    }
    bytes = new Uint8Array(loaded);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
  } else {
    bytes = new Uint8Array(await response.arrayBuffer());
    loading.progress('wasm', bytes.length, bytes.length);
  }
  const { instance, module } = await WebAssembly.instantiate(bytes, imports);
  done(instance, module);
}

// Loads the game font; resolves when it is in (or failed: a stand-in is used).
function loadFont(labels) {
  if (typeof FontFace !== 'function') return Promise.resolve();
  const face = new FontFace(GAME_FONT, 'url(fonts/game.woff2)', { weight: '700' });
  const loaded = face.load().then(
    (f) => {
      document.fonts.add(f);
      labels.fontChanged();
      redraw();
    },
    (e) => console.warn('Whisker Run: the game font did not load, a stand-in is used:', e),
  );
  return loaded;
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Audio may only start after a user gesture; the system may stop it later: every gesture
// resumes a context that does not run.
function unlockAudioOnGestures(audio) {
  // Not every browser takes a touch's pointerdown as a gesture that may start audio: the
  // ends of touches and clicks are tried too.
  for (const type of ['pointerdown', 'pointerup', 'keydown', 'touchend', 'click']) {
    window.addEventListener(type, () => audio.unlock(), true);
  }
}

// A hidden or left page pauses the run and lets go of held input; sound sleeps while hidden.
function followVisibility(module, input, audio) {
  const away = () => {
    input.releaseAll();
    module._wr_hidden();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) away();
    audio.setHidden(document.hidden);
  });
  window.addEventListener('pagehide', () => {
    away();
    audio.setHidden(true);
  });
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) audio.setHidden(document.hidden);
  });
  window.addEventListener('blur', away);
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch((e) => {
    console.warn('Whisker Run: works without offline play, the service worker failed:', e);
  });
}

function fail(message, cause) {
  if (failed) return;
  failed = true;
  if (cause === undefined) {
    console.error('Whisker Run:', message);
    loading.showError(message);
    return;
  }
  console.error('Whisker Run:', message, cause);
  loading.showError(`${message}\n${cause && cause.message ? cause.message : cause}`);
}
