// Keeps the canvas's backing store at its CSS size x devicePixelRatio (at most 2, to keep
// phones fast), and the upright-phone hint in the letterbox bar above the game.

const PAGE_W = 1280;
const PAGE_H = 720;
const MAX_RATIO = 2;
const MIN_HINT_BAR = 28;  // CSS pixels: a thinner top bar shows no hint

export class CanvasSize {
  constructor(canvas, hint) {
    this.canvas = canvas;
    this.hint = hint;
    this.dirty = true;
    const mark = () => (this.dirty = true);
    window.addEventListener('resize', mark);
    window.addEventListener('orientationchange', mark);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', mark);
    if (typeof ResizeObserver === 'function') new ResizeObserver(mark).observe(canvas);
    this.watchRatio(mark);
  }

  // devicePixelRatio changes (zoom, moving to another screen) come as a media query change.
  watchRatio(mark) {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      mark();
      this.watchRatio(mark);
    };
    query.addEventListener('change', changed);
  }

  // Applies a pending size change; true when the backing store changed.
  apply() {
    if (!this.dirty) return false;
    this.dirty = false;
    const rect = this.canvas.getBoundingClientRect();
    const ratio = Math.min(window.devicePixelRatio || 1, MAX_RATIO);
    const w = Math.max(1, Math.round(rect.width * ratio));
    const h = Math.max(1, Math.round(rect.height * ratio));
    const bar = (rect.height - PAGE_H * Math.min(rect.width / PAGE_W, rect.height / PAGE_H)) / 2;
    this.hint.style.height = `${Math.max(0, bar)}px`;
    this.hint.classList.toggle('roomy', bar >= MIN_HINT_BAR);
    if (w === this.canvas.width && h === this.canvas.height) return false;
    this.canvas.width = w;
    this.canvas.height = h;
    return true;
  }

  // A pointer event's position in canvas device pixels.
  toCanvas(e) {
    const rect = this.canvas.getBoundingClientRect();
    const sx = rect.width > 0 ? this.canvas.width / rect.width : 1;
    const sy = rect.height > 0 ? this.canvas.height / rect.height : 1;
    return [(e.clientX - rect.left) * sx, (e.clientY - rect.top) * sy];
  }
}
