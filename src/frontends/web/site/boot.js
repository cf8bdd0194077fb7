// Starts Whisker Run in the page: loads the font, the game module and its data at once (the
// module is compiled while it downloads; the bar shows what has arrived), hands the module
// the host object it draws and plays through, then runs the frame loop and feeds it input,
// resizes and page visibility.

import { CanvasRenderer } from './canvas_renderer.js';
import { CanvasSize } from './canvas_size.js';
import { DOWNLOAD_SIZES } from './download_sizes.js';
import { itemsAt, prepareEarly } from './early_pictures.js';
import { FIRST_SCENE } from './first_scene.js';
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
const DATA = 'whisker-run.data';
const REST_ART = 'whisker-run-art.json';  // the pictures the data package leaves out
const SAVE = 'whisker-run.save';  // a visit without it starts in the build's first scene

const canvas = document.getElementById('game');
const loading = new LoadingScreen();
const size = new CanvasSize(canvas, document.getElementById('hint'));
const labels = new Labels();
const audio = new WebAudio();
const fontLoaded = loadFont(labels);
const fontReady = Promise.race([fontLoaded, sleep(FONT_WAIT_MS)]);
// Both start now (index.html preloads the module even sooner): the module compiles as it
// arrives. The built page holds the data itself (tools/web/inline_page.py).
const wasmCompiled = compileWithProgress();
const dataFetched = inlinedData() || download(DATA).then((r) => r.arrayBuffer());
wasmCompiled.catch(() => {});  // reported where they are awaited
dataFetched.catch(() => {});
const pictures = new Pictures();  // the module's file system is given once it runs
pictures.artPending = true;  // until REST_ART is in
// The first scene's pictures are prepared as soon as the data is in: the module, larger,
// arrives later, and starting it takes a while more.
const early = dataFetched.then(prepareAhead).catch((e) => {
  console.warn('Whisker Run: the first pictures are prepared later:', e);
  return null;
});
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
  const data = await dataFetched;
  performance.mark('wr-data-in');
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
    // The data package arrived already.
    getPreloadedPackage: () => data,
    instantiateWasm: (imports, done) => {
      wasmCompiled
        .then(async (compiled) => done(await WebAssembly.instantiate(compiled, imports), compiled))
        .catch((e) => fail('The game could not be loaded.', e));
      return {};  // instantiated asynchronously
    },
  });
  if (failed) return;
  performance.mark('wr-module-in');

  pictures.fs = module.FS;
  pictures.onLoaded = () => redraw();
  renderer.current = new CanvasRenderer(canvas, pictures, labels);
  await fontReady;

  size.apply();
  module._wr_resize(canvas.width, canvas.height);
  if (module._wr_start(Date.now()) !== 0) {
    fail(errorLines.length ? errorLines.join('\n') : 'The game data could not be read.');
    return;
  }
  performance.mark('wr-data-read');
  module._wr_settle();  // the first scene to draw is known from here
  performance.mark('wr-started');
  started = true;
  redraw = () => module._wr_redraw();
  if (typeof module._wr_test_state === 'function') {
    window.whiskerRun = { module, pictures, renderer: renderer.current, firstScene: FIRST_SCENE, itemsAt, early: null };
    early.then((done) => { window.whiskerRun.early = done; });
  }

  // The data package holds the pictures of the scene a first visit shows first; when the game
  // starts elsewhere (a save), the others are fetched before its first frame, else after it.
  let artLoaded = null;
  const loadArt = () => (artLoaded ||= loadRestOfArt(module));
  if (module._wr_scene() !== FIRST_SCENE.scene) await loadArt();

  // The loading screen stays until a frame is drawn whole: every picture of the first scene
  // rasterised (the frames only copy them), the font in.
  const preparer = new PicturePreparer(pictures, module, () => redraw());
  await Promise.all([
    preparer.prepareShown(letterboxScale()),
    Promise.race([fontLoaded, sleep(FONT_LOADING_MS)]),
  ]);
  performance.mark('wr-prepared');
  renderer.current.preparer = preparer;
  if (window.whiskerRun) {
    window.whiskerRun.preparer = preparer;
    window.whiskerRun.preparedAtStart = preparer.preparedCount;
  }
  // The rest of the pictures, the sound worker and the service worker download more: they
  // wait for the first frame, so as not to compete with it on a slow link.
  let shown = false;
  const firstFrameShown = () => {
    if (shown) return;
    shown = true;
    loading.fadeOut();
    loadArt().then(() => {
      if (!failed) preparer.queueAll();
    });
    makeClips(audio);
    registerServiceWorker();
  };
  renderer.current.onFrameDrawn = (whole) => {
    if (!whole) return;
    renderer.current.onFrameDrawn = null;
    firstFrameShown();
  };
  setTimeout(firstFrameShown, LOADING_AT_MOST_MS);

  const input = new PointerKeys(canvas, module, (e) => size.toCanvas(e));
  const wake = runFrames(module);
  redraw = () => {
    module._wr_redraw();
    wake();
  };
  wakeOnInput(wake);
  if (typeof module._wr_test_state === 'function') window.whiskerRun.wake = wake;
  followVisibility(module, input, audio);
}

// Writes the pictures the data package leaves out into the module's art folder and tells the
// module and the pictures. Should they not come, they show as missing.
async function loadRestOfArt(module) {
  try {
    const response = await fetch(REST_ART, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${REST_ART}: HTTP ${response.status}`);
    const files = await response.json();
    for (const [name, text] of Object.entries(files)) {
      if (/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name)) module.FS.writeFile(`/data/art/${name}.svg`, text);
    }
  } catch (e) {
    console.warn('Whisker Run: some pictures could not be loaded:', e);
  }
  if (failed) return;
  module._wr_art_added();
  pictures.artArrived();
  if (window.whiskerRun) window.whiskerRun.artArrived = true;
}

// The first scene's pictures from the data package, at the canvas's present size, unless a
// save may start the game elsewhere (that visit prepares what the module lists).
function prepareAhead(data) {
  let saved = true;
  try {
    saved = window.localStorage.getItem(SAVE) !== null;
  } catch (_) {
    saved = false;  // no storage: a fresh start every time
  }
  if (saved || failed) return null;
  size.apply();
  return prepareEarly(pictures, FIRST_SCENE, data, letterboxScale());
}

// Device pixels per logical pixel of the page, as the module computes it (in floats).
function letterboxScale() {
  return Math.min(Math.fround(canvas.width / 1280), Math.fround(canvas.height / 720));
}

// The frame loop. Each animation frame ticks the game, which then says how long nothing on
// screen or in sound can change (_wr_rest, in milliseconds): for that long the page asks for
// no animation frame, so a still menu or a paused run costs next to nothing. Input, a change
// of size or visibility, a picture that arrived, or the end of the rest wakes it; the tick
// that follows catches up the frames of the rest as if it had run them on time. Returns the
// function that wakes it.
function runFrames(module) {
  let asked = false;  // an animation frame is on its way
  let timer = 0;      // the end of a rest
  const wake = () => {
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    if (asked || failed) return;
    asked = true;
    requestAnimationFrame(frame);
  };
  const frame = (timestamp) => {
    asked = false;
    if (failed) return;
    try {
      if (size.apply()) module._wr_resize(canvas.width, canvas.height);
      module._wr_tick(timestamp);
      const rest = module._wr_rest();
      if (rest > 0) {
        timer = setTimeout(() => {
          timer = 0;
          wake();
        }, rest);
      } else {
        wake();
      }
    } catch (e) {
      fail('The game stopped.', e);
    }
  };
  wake();
  return wake;
}

// What may change the game while the page rests: the player's input (seen before the
// canvas's own handlers hand it to the game), a new window size, the page shown or hidden.
function wakeOnInput(wake) {
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'keydown', 'keyup', 'blur',
    'focus', 'resize', 'pagehide', 'pageshow']) {
    window.addEventListener(type, wake, true);
  }
  document.addEventListener('visibilitychange', wake);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', wake);
}

// A pulse of the phone's vibration, where the browser offers one (and lets the page use it).
function vibrate(ms) {
  try {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(ms);
  } catch (_) { /* refused: no pulse */ }
}

// The object the game module calls to draw and to play sound. Pictures come by number, each
// name told once. Fixed parameter lists: a frame's many calls make no argument arrays.
function makeHost(renderer, audio) {
  const names = [];
  return {
    beginFrame: (scale, x, y, r, g, b) => renderer.current.beginFrame(scale, x, y, r, g, b),
    pictureName: (id, name) => {
      names[id] = name;
    },
    picture: (id, x, y, w, h, r, g, b, a, fill, method) =>
      renderer.current.picture(names[id], x, y, w, h, r, g, b, a, fill, method),
    picturePiece: (id, rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a) =>
      renderer.current.picturePiece(names[id], rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a),
    text: (text, x, y, w, h, size, r, g, b, a, align, wrap) =>
      renderer.current.text(text, x, y, w, h, size, r, g, b, a, align, wrap),
    markBand: (shape, x, y, w, h, inset, width, r, g, b, a) =>
      renderer.current.markBand(shape, x, y, w, h, inset, width, r, g, b, a),
    endFrame: () => renderer.current.endFrame(),
    soundStart: (channel, clip, loop, volume) => audio.soundStart(channel, clip, loop, volume),
    soundStop: (channel) => audio.soundStop(channel),
    soundVolume: (channel, volume) => audio.soundVolume(channel, volume),
    setMuted: (muted) => audio.setMuted(!!muted),
    setVolumes: (music, effects) => audio.setVolumes(music, effects),
    vibrate: (ms) => vibrate(ms),
  };
}

// Fetches one file of the game, as a response whose body counts towards the loading bar as it
// is read. The bar counts unpacked bytes against the file's unpacked size: the build's
// figure, else the Content-Length of a response that is not packed, else by whole files.
async function download(name) {
  const response = await fetch(name, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const packed = !!response.headers.get('Content-Encoding');
  const length = Number(response.headers.get('Content-Length')) || 0;
  const total = DOWNLOAD_SIZES[name] || (packed ? 0 : length);
  loading.progress(name, 0, total);
  if (!response.body || typeof response.body.getReader !== 'function') {
    const bytes = await response.arrayBuffer();
    loading.progress(name, bytes.byteLength, total, true);
    return new Response(bytes, { headers: response.headers });
  }
  const reader = response.body.getReader();
  let loaded = 0;
  const counted = new ReadableStream({
    async pull(controller) {
      const { done, value } = await reader.read();
      if (done) {
        loading.progress(name, loaded, total, true);
        controller.close();
        return;
      }
      loaded += value.byteLength;
      loading.progress(name, loaded, total);
      controller.enqueue(value);
    },
    cancel(reason) {
      return reader.cancel(reason);
    },
  });
  return new Response(counted, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
}

// The data package the page holds, as the bytes of whisker-run.data; null when it holds none
// (or not those: their size is the build's).
function inlinedData() {
  const element = document.getElementById('wr-data');
  if (!element) return null;
  const bytes = new TextEncoder().encode(element.textContent);
  element.remove();
  if (bytes.byteLength !== DOWNLOAD_SIZES[DATA]) return null;
  loading.progress(DATA, bytes.byteLength, bytes.byteLength, true);
  return Promise.resolve(bytes.buffer);
}

// Compiles the module while it downloads (when the browser can, and the server says it is
// application/wasm), else once it is in.
async function compileWithProgress() {
  const response = await download(WASM);
  if (typeof WebAssembly.compileStreaming === 'function' &&
      (response.headers.get('Content-Type') || '').startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// Loads the game font; resolves when it is in (or failed: a stand-in is used).
function loadFont(labels) {
  if (typeof FontFace !== 'function') return Promise.resolve();
  // The built page holds the font (base64); else it is downloaded.
  const element = document.getElementById('wr-font');
  let source = 'url(fonts/game.woff2)';
  if (element) {
    source = Uint8Array.from(atob(element.textContent), (c) => c.charCodeAt(0)).buffer;
    element.remove();
  }
  const face = new FontFace(GAME_FONT, source, { weight: '700' });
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
