// The loading screen (name, bar, status line) and the error message area.

const FADE_MS = 250;  // as #loading.fading's transition in style.css

export class LoadingScreen {
  constructor(doc = document) {
    this.root = doc.getElementById('loading');
    this.fill = doc.getElementById('loading-fill');
    this.status = doc.getElementById('loading-status');
    this.error = doc.getElementById('error');
    this.errorText = doc.getElementById('error-text');
    doc.getElementById('error-retry').addEventListener('click', () => location.reload());
    this.parts = new Map();  // download name -> [loaded, total, done], in bytes
  }

  // Progress of one download: the bytes arrived of `total` (0 when the size is unknown), and
  // whether it is all in. The bar shows all of them together: by bytes, or by whole files as
  // long as one download's size is unknown.
  progress(name, loaded, total, done = false) {
    this.parts.set(name, [loaded, total, done || (total > 0 && loaded >= total)]);
    let sum = 0;
    let all = 0;
    const byFiles = [...this.parts.values()].some(([, t]) => !(t > 0));
    for (const [l, t, d] of this.parts.values()) {
      if (byFiles) {
        sum += d ? 1 : 0;
        all += 1;
      } else {
        sum += d ? t : Math.min(l, t);
        all += t;
      }
    }
    const share = all > 0 ? sum / all : 0;
    this.fill.style.transform = `scaleX(${share})`;
    // Whole bytes times 100 divide exactly: share * 100 would show 28% for 29 of 100 bytes.
    const percent = all > 0 ? Math.floor((100 * sum) / all) : 0;
    this.status.textContent = share > 0 ? `Loading… ${percent}%` : 'Loading…';
  }

  // emscripten's status lines: "Downloading data... (x/y)" gives the data package's progress.
  setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && /^Downloading/.test(text)) this.progress('data', Number(m[1]), Number(m[2]));
  }

  hide() {
    this.root.hidden = true;
  }

  // Fades the loading screen out over the game's first frame (style.css times it); at once
  // for a player who asks for less motion.
  fadeOut(win = window) {
    if (this.root.hidden || this.root.classList.contains('fading')) return;
    const still = win.matchMedia && win.matchMedia('(prefers-reduced-motion: reduce)').matches;
    if (still) {
      this.hide();
      return;
    }
    const done = () => this.hide();
    this.root.addEventListener('transitionend', done, { once: true });
    win.setTimeout(done, FADE_MS + 200);  // in case no transition ends (a hidden tab)
    this.root.classList.add('fading');
  }

  showError(message) {
    this.root.hidden = true;
    this.errorText.textContent = message;
    this.error.hidden = false;
  }
}
