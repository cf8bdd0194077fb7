// The sound half of the host object: channels playing clips made by the synthesiser worker.
// Each channel is a GainNode (its volume) into the music's or the effects' GainNode (the
// player's volume of that kind: a looped clip is music, any other an effect), both into a
// master GainNode (mute) into the speakers.
// Browsers hold audio back until a user gesture: the page calls unlock() on every gesture.

export class WebAudio {
  constructor() {
    const Context = window.AudioContext || window.webkitAudioContext;
    this.ctx = null;
    try {
      // "interactive": the smallest output buffer the browser offers, so that a jump is heard
      // with its key (the sounds start in the animation frame that handles the key).
      if (Context) this.ctx = new Context({ latencyHint: 'interactive' });
    } catch (e) {
      console.warn('Whisker Run: no sound, the browser gave no audio context:', e);
    }
    this.clips = new Map();     // name -> AudioBuffer
    this.channels = new Map();  // number -> { gain, source, want }
    this.hidden = false;
    this.unlocked = false;    // the context has run once: it may be resumed without a gesture
    this.allClipsIn = false;  // the synthesiser has sent every clip it makes
    this.warned = new Set();
    if (!this.ctx) return;
    this.master = this.ctx.createGain();
    this.master.connect(this.ctx.destination);
    this.music = this.ctx.createGain();
    this.effects = this.ctx.createGain();
    this.music.connect(this.master);
    this.effects.connect(this.master);
    // A browser may let audio run from the start (the user already interacted with the site):
    // such a context is unlocked whether or not a state change is reported for it.
    this.unlocked = this.running;
    this.ctx.onstatechange = () => {
      if (!this.running) return;
      this.unlocked = true;
      this.catchUpAll();
    };
  }

  get running() {
    return !!this.ctx && this.ctx.state === 'running';
  }

  // Called from every user gesture: resumes a context that does not run (not yet allowed to,
  // or stopped by the system, as Safari does for a phone call).
  unlock() {
    if (!this.ctx || this.running || this.hidden) return;
    this.ctx.resume().catch(() => {});
  }

  // The page was hidden or shown again: the context sleeps meanwhile.
  setHidden(hidden) {
    this.hidden = hidden;
    if (!this.ctx) return;
    if (hidden) this.ctx.suspend().catch(() => {});
    else if (this.unlocked) this.ctx.resume().catch(() => {});
  }

  channel(n) {
    let ch = this.channels.get(n);
    if (!ch) {
      const gain = this.ctx.createGain();
      gain.connect(this.effects);
      ch = { gain, source: null, want: null, bus: this.effects };
      this.channels.set(n, ch);
    }
    return ch;
  }

  // Starts `clip` from its beginning on `channel`, stopping what the channel played.
  soundStart(channel, clip, loop, volume) {
    if (!this.ctx) return;
    const ch = this.channel(channel);
    this.halt(ch);
    ch.gain.gain.value = clamp01(volume);
    const bus = loop ? this.music : this.effects;
    if (ch.bus !== bus) {
      ch.gain.disconnect();
      ch.gain.connect(bus);
      ch.bus = bus;
    }
    ch.want = { clip, loop: !!loop, at: performance.now() };
    if (this.allClipsIn && !this.clips.has(clip) && !this.warned.has(clip)) {
      this.warned.add(clip);
      console.warn(`Whisker Run: no sound clip "${clip}"`);
    }
    this.catchUp(ch);
  }

  soundStop(channel) {
    const ch = this.channels.get(channel);
    if (!ch) return;
    this.halt(ch);
    ch.want = null;
  }

  soundVolume(channel, volume) {
    if (!this.ctx) return;
    this.channel(channel).gain.gain.value = clamp01(volume);
  }

  // Muted, everything keeps playing at zero gain, so unmuting picks the music up where it is.
  setMuted(muted) {
    if (this.ctx) this.master.gain.value = muted ? 0 : 1;
  }

  // The player's volumes in percent, 0 to 100: the looped clips' and the others'.
  setVolumes(music, effects) {
    if (!this.ctx) return;
    this.music.gain.value = clamp01(music / 100);
    this.effects.gain.value = clamp01(effects / 100);
  }

  // A clip from the synthesiser: mono float samples at `rate` Hz.
  addClip(name, samples, rate) {
    if (!this.ctx || !samples.length) return;
    const buffer = this.ctx.createBuffer(1, samples.length, rate);
    buffer.getChannelData(0).set(samples);
    this.clips.set(name, buffer);
    this.catchUpAll();
  }

  catchUpAll() {
    for (const ch of this.channels.values()) this.catchUp(ch);
  }

  // Starts what the channel is meant to play when it can: a looping clip from its start (it
  // waits in a sleeping context), a one-shot from its start only while it would still be
  // sounding had it started on time, and only into a running context, so that sounds asked
  // for before the first gesture do not all burst out at once when audio unlocks.
  catchUp(ch) {
    const want = ch.want;
    if (!want || ch.source) return;
    const buffer = this.clips.get(want.clip);
    if (!buffer) return;  // not made yet: tried again when it arrives
    if (!want.loop) {
      const late = (performance.now() - want.at) / 1000;
      if (late >= buffer.duration) {
        ch.want = null;
        return;
      }
      if (!this.running) return;
    }
    const source = this.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = want.loop;
    source.connect(ch.gain);
    source.onended = () => {
      if (ch.source !== source) return;
      ch.source = null;
      ch.want = null;
    };
    source.start();
    ch.source = source;
  }

  halt(ch) {
    const source = ch.source;
    if (!source) return;
    ch.source = null;
    source.onended = null;
    try {
      source.stop();
    } catch (_) { /* never started */ }
    source.disconnect();
  }
}

function clamp01(v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Runs the synthesiser in a worker and hands each clip to `audio` as it arrives.
export function makeClips(audio, workerUrl = 'synth_worker.js') {
  if (!audio.ctx || typeof Worker !== 'function') return;
  let worker;
  try {
    worker = new Worker(workerUrl);
  } catch (e) {
    console.warn('Whisker Run: no sound, the synthesiser worker did not start:', e);
    return;
  }
  worker.onmessage = ({ data }) => {
    if (data.type === 'clip') {
      audio.addClip(data.name, data.samples, data.rate);
    } else if (data.type === 'done') {
      audio.allClipsIn = true;
      worker.terminate();
    } else if (data.type === 'failed') {
      console.warn('Whisker Run: no sound, the synthesiser failed:', data.message);
      worker.terminate();
    }
  };
  worker.onerror = (e) => {
    e.preventDefault();
    console.warn('Whisker Run: no sound, the synthesiser worker failed:', e.message);
    worker.terminate();
  };
}
