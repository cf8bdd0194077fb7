// The page's sound channels: what starts when, for sounds asked for before their clip was made
// or before audio was unlocked, and how channels, mute, hiding and the synthesiser worker are
// handled.

import { test, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { WebAudio, makeClips } from '../../src/frontends/web/site/web_audio.js';

class FakeNode {
  constructor(ctx) {
    this.ctx = ctx;
    this.to = null;
  }

  connect(to) {
    this.to = to;
  }

  disconnect() {
    this.to = null;
    this.disconnected = true;
  }
}

class FakeGain extends FakeNode {
  constructor(ctx) {
    super(ctx);
    this.gain = { value: 1 };
  }
}

class FakeSource extends FakeNode {
  constructor(ctx) {
    super(ctx);
    this.buffer = null;
    this.loop = false;
    this.onended = null;
    this.started = false;
    this.stopped = false;
  }

  start() {
    assert.ok(!this.started, 'a buffer source starts once');
    this.started = true;
  }

  stop() {
    if (!this.started) throw new Error('InvalidStateError: not started');
    this.stopped = true;
  }

  // The clip played to its end.
  end() {
    this.onended?.();
  }
}

class FakeAudioContext {
  static initialState = 'suspended';

  constructor(options) {
    this.options = options;
    this.state = FakeAudioContext.initialState;
    this.destination = { destination: true };
    this.sources = [];
    this.resumes = 0;
    this.suspends = 0;
    this.onstatechange = null;
  }

  createGain() {
    return new FakeGain(this);
  }

  createBufferSource() {
    const s = new FakeSource(this);
    this.sources.push(s);
    return s;
  }

  createBuffer(channels, length, rate) {
    const data = new Float32Array(length);
    return { channels, length, rate, duration: length / rate, getChannelData: () => data };
  }

  resume() {
    this.resumes++;
    return Promise.resolve();
  }

  suspend() {
    this.suspends++;
    return Promise.resolve();
  }

  // The browser changed the context's state.
  become(state) {
    this.state = state;
    this.onstatechange?.();
  }
}

const RATE = 1000;  // samples per second: a clip of n samples lasts n ms
let clock;
let warnings;

beforeEach(() => {
  FakeAudioContext.initialState = 'suspended';
  globalThis.window = { AudioContext: FakeAudioContext };
  clock = 0;
  mock.method(performance, 'now', () => clock);
  warnings = [];
  mock.method(console, 'warn', (...a) => warnings.push(a.join(' ')));
});

afterEach(() => {
  mock.restoreAll();
  delete globalThis.window;
});

function clip(ms) {
  return new Float32Array(ms).fill(0.5);
}

function running() {
  const audio = new WebAudio();
  audio.ctx.become('running');
  return audio;
}

function playing(audio, channel) {
  return audio.channels.get(channel)?.source ?? null;
}

test('a clip starts at once on its channel, whose gain is the volume kept within 0..1', () => {
  for (const [volume, gain] of [[0.5, 0.5], [0, 0], [1, 1], [2, 1], [-1, 0], [NaN, 0]]) {
    const audio = running();
    audio.addClip('coin', clip(300), RATE);
    audio.soundStart(3, 'coin', false, volume);
    const source = playing(audio, 3);
    assert.ok(source?.started, `volume ${volume}: the clip plays`);
    assert.equal(source.loop, false);
    assert.equal(source.buffer.duration, 0.3);
    const ch = audio.channels.get(3);
    assert.equal(source.to, ch.gain, 'into the channel gain');
    assert.equal(ch.gain.to, audio.effects, 'a clip that does not loop: into the effects\' gain');
    assert.equal(audio.effects.to, audio.master, 'and that into the master gain');
    assert.equal(audio.master.to, audio.ctx.destination);
    assert.equal(ch.gain.gain.value, gain, `volume ${volume}`);
  }
});

test('a clip arrives as the synthesiser made it, and an empty one is not kept', () => {
  const audio = running();
  audio.addClip('tone', new Float32Array([0.25, -0.5, 1]), 8000);
  const buffer = audio.clips.get('tone');
  assert.deepEqual([...buffer.getChannelData(0)], [0.25, -0.5, 1]);
  assert.equal(buffer.rate, 8000);
  audio.addClip('nothing', new Float32Array(0), 8000);
  assert.equal(audio.clips.has('nothing'), false);
});

test('starting a channel again stops what it played, and other channels keep playing', () => {
  const audio = running();
  audio.addClip('music', clip(5000), RATE);
  audio.addClip('jump', clip(300), RATE);
  audio.soundStart(0, 'music', true, 1);
  audio.soundStart(1, 'jump', false, 1);
  const music = playing(audio, 0);
  const firstJump = playing(audio, 1);
  audio.soundStart(1, 'jump', false, 1);
  assert.ok(firstJump.stopped && firstJump.disconnected, 'the first jump is cut');
  assert.equal(firstJump.onended, null, 'and its end no longer touches the channel');
  const secondJump = playing(audio, 1);
  assert.notEqual(secondJump, firstJump);
  assert.ok(secondJump.started && !secondJump.stopped);
  assert.ok(music.started && !music.stopped, 'another channel is left alone');
  assert.equal(music.loop, true);
});

test('a stopped channel stays silent: a clip arriving or audio unlocking later starts nothing', () => {
  const audio = new WebAudio();
  audio.soundStart(0, 'music', true, 1);
  audio.soundStart(1, 'jump', false, 1);
  audio.soundStop(0);
  audio.soundStop(1);
  audio.soundStop(9);  // a channel that never played
  audio.addClip('music', clip(5000), RATE);
  audio.addClip('jump', clip(300), RATE);
  audio.ctx.become('running');
  assert.equal(audio.ctx.sources.length, 0);

  audio.soundStart(0, 'music', true, 1);
  const music = playing(audio, 0);
  audio.soundStop(0);
  assert.ok(music.stopped && music.disconnected);
  assert.equal(playing(audio, 0), null);
});

test('a one-shot that played to its end is not played again when more clips arrive', () => {
  const audio = running();
  audio.addClip('jump', clip(300), RATE);
  audio.soundStart(1, 'jump', false, 1);
  playing(audio, 1).end();
  assert.equal(playing(audio, 1), null);
  audio.addClip('coin', clip(300), RATE);
  assert.equal(audio.ctx.sources.length, 1);
});

test('a loop asked for before its clip exists starts from its beginning when the clip arrives, even before unlock', () => {
  for (const state of ['suspended', 'running']) {
    const audio = new WebAudio();
    if (state === 'running') audio.ctx.become('running');
    audio.soundStart(0, 'music', true, 0.7);
    assert.equal(playing(audio, 0), null, 'nothing to play yet');
    clock = 60_000;  // long after: a loop is never too late
    audio.addClip('music', clip(2000), RATE);
    const source = playing(audio, 0);
    assert.ok(source?.started, `${state}: the music starts (a sleeping context holds it)`);
    assert.equal(source.loop, true);
    assert.equal(audio.channels.get(0).gain.gain.value, 0.7);
  }
});

test('a one-shot asked for before its clip exists plays on arrival only while it would still be sounding', () => {
  // [ms until the clip arrives, clip length in ms, plays]
  for (const [wait, length, plays] of [[0, 300, true], [299, 300, true], [300, 300, false], [1000, 300, false]]) {
    const audio = running();
    clock = 10_000;
    audio.soundStart(2, 'meow', false, 1);
    clock += wait;
    audio.addClip('meow', clip(length), RATE);
    assert.equal(!!playing(audio, 2)?.started, plays, `arriving after ${wait} ms of a ${length} ms clip`);
    if (!plays) {
      audio.addClip('other', clip(10), RATE);
      assert.equal(audio.ctx.sources.length, 0, 'a missed one-shot is dropped for good');
    }
  }
});

test('before audio is unlocked, one-shots wait and start on unlock only while they would still be sounding', () => {
  const audio = new WebAudio();
  audio.addClip('short', clip(200), RATE);
  audio.addClip('long', clip(2000), RATE);
  audio.addClip('music', clip(5000), RATE);
  audio.soundStart(0, 'music', true, 1);
  audio.soundStart(1, 'short', false, 1);
  audio.soundStart(2, 'long', false, 1);
  assert.equal(playing(audio, 1), null, 'no one-shot into a sleeping context');
  assert.equal(playing(audio, 2), null);
  assert.ok(playing(audio, 0)?.started, 'the music waits in the sleeping context');

  clock = 500;
  audio.ctx.become('running');
  assert.equal(playing(audio, 1), null, 'the short sound would be over: dropped');
  assert.ok(playing(audio, 2)?.started, 'the long one still sounds: it starts');
  assert.equal(audio.ctx.sources.length, 2);

  audio.ctx.become('suspended');
  audio.ctx.become('running');
  assert.equal(audio.ctx.sources.length, 2, 'nothing is started twice');
});

test('a one-shot asked for while the page is hidden is dropped if it would be over when the page shows', () => {
  const audio = running();
  audio.addClip('jump', clip(300), RATE);
  audio.setHidden(true);
  audio.ctx.become('suspended');
  audio.soundStart(1, 'jump', false, 1);
  assert.equal(playing(audio, 1), null);
  clock = 5000;
  audio.setHidden(false);
  audio.ctx.become('running');
  assert.equal(playing(audio, 1), null);
});

test('gestures resume a context that does not run, unless the page is hidden', () => {
  const audio = new WebAudio();
  audio.unlock();
  assert.equal(audio.ctx.resumes, 1, 'not yet allowed: tried on a gesture');
  audio.ctx.become('running');
  audio.unlock();
  assert.equal(audio.ctx.resumes, 1, 'a running context is left alone');
  audio.ctx.become('interrupted');  // stopped by the system, as for a phone call
  audio.unlock();
  assert.equal(audio.ctx.resumes, 2);
  audio.setHidden(true);
  const before = audio.ctx.resumes;
  audio.unlock();
  assert.equal(audio.ctx.resumes, before, 'no resume while hidden');
});

test('hiding the page suspends audio; showing it resumes audio only once it has run', () => {
  const locked = new WebAudio();
  locked.setHidden(true);
  assert.equal(locked.ctx.suspends, 1);
  locked.setHidden(false);
  assert.equal(locked.ctx.resumes, 0, 'never unlocked: waits for a gesture');

  const unlocked = running();
  unlocked.setHidden(true);
  unlocked.ctx.become('suspended');
  unlocked.setHidden(false);
  assert.equal(unlocked.ctx.resumes, 1);
});

test('muting sets the master gain to zero and keeps every channel playing', () => {
  const audio = running();
  audio.addClip('music', clip(5000), RATE);
  audio.soundStart(0, 'music', true, 0.8);
  audio.setMuted(true);
  assert.equal(audio.master.gain.value, 0);
  assert.ok(!playing(audio, 0).stopped);
  assert.equal(audio.channels.get(0).gain.gain.value, 0.8);
  audio.setMuted(false);
  assert.equal(audio.master.gain.value, 1);
});

test('the player\'s volumes: a looped clip goes through the music\'s gain, any other through the effects\'', () => {
  const audio = running();
  audio.addClip('music', clip(5000), RATE);
  audio.addClip('jump', clip(500), RATE);
  audio.soundStart(0, 'music', true, 0.8);
  audio.soundStart(1, 'jump', false, 1);
  assert.equal(audio.channels.get(0).gain.to, audio.music);
  assert.equal(audio.channels.get(1).gain.to, audio.effects);
  assert.equal(audio.music.to, audio.master);
  assert.equal(audio.effects.to, audio.master);
  audio.setVolumes(0, 100);
  assert.equal(audio.music.gain.value, 0, 'no music');
  assert.equal(audio.effects.gain.value, 1, 'the effects as they were');
  assert.ok(!playing(audio, 0).stopped, 'the tune runs on, silent, to come back where it is');
  audio.setVolumes(50, 30);
  assert.equal(audio.music.gain.value, 0.5);
  assert.equal(audio.effects.gain.value, 0.3);
  audio.setMuted(true);
  assert.equal(audio.master.gain.value, 0);
  assert.equal(audio.music.gain.value, 0.5, 'mute keeps the volumes');
  audio.soundStart(0, 'jump', false, 1);  // the channel now plays an effect
  assert.equal(audio.channels.get(0).gain.to, audio.effects);
  audio.setVolumes(250, -5);
  assert.equal(audio.music.gain.value, 1, 'kept within 0..1');
  assert.equal(audio.effects.gain.value, 0);
});

test('a volume change keeps the sound playing, and a volume set before a sound is kept', () => {
  const audio = running();
  audio.addClip('music', clip(5000), RATE);
  audio.soundStart(0, 'music', true, 1);
  const music = playing(audio, 0);
  audio.soundVolume(0, 0.25);
  assert.equal(audio.channels.get(0).gain.gain.value, 0.25);
  assert.equal(playing(audio, 0), music);
  audio.soundVolume(5, 3);
  assert.equal(audio.channels.get(5).gain.gain.value, 1);
});

test('a clip the synthesiser never made is named once, after every clip has come in', () => {
  const audio = running();
  audio.soundStart(1, 'nosuch', false, 1);
  assert.deepEqual(warnings, [], 'not while clips are still coming');
  audio.allClipsIn = true;
  audio.soundStart(1, 'nosuch', false, 1);
  audio.soundStart(2, 'nosuch', false, 1);
  audio.soundStart(1, 'other', false, 1);
  assert.equal(warnings.length, 2);
  assert.match(warnings[0], /"nosuch"/);
  assert.match(warnings[1], /"other"/);
});

test('the prefixed audio context is used when the plain one is missing', () => {
  globalThis.window = { webkitAudioContext: FakeAudioContext };
  assert.ok(new WebAudio().ctx instanceof FakeAudioContext);
});

test('the audio context asks for the smallest latency, so a cue is heard with its key', () => {
  for (const win of [{ AudioContext: FakeAudioContext }, { webkitAudioContext: FakeAudioContext }]) {
    globalThis.window = win;
    assert.deepEqual(new WebAudio().ctx.options, { latencyHint: 'interactive' });
  }
});

test('without an audio context every call is silent and nothing throws', () => {
  for (const win of [{}, { AudioContext: class { constructor() { throw new Error('no device'); } } }]) {
    globalThis.window = win;
    const audio = new WebAudio();
    assert.equal(audio.ctx, null);
    audio.unlock();
    audio.setHidden(true);
    audio.setHidden(false);
    audio.addClip('music', clip(10), RATE);
    audio.soundStart(0, 'music', true, 1);
    audio.soundVolume(0, 0.5);
    audio.soundStop(0);
    audio.setMuted(true);
    audio.setVolumes(0, 0);
    assert.equal(audio.running, false);
    assert.equal(audio.channels.size, 0);
  }
  assert.equal(warnings.length, 1, 'a context that failed to start is reported');
});

class FakeWorker {
  static made = [];

  constructor(url) {
    this.url = url;
    this.terminated = false;
    FakeWorker.made.push(this);
  }

  terminate() {
    this.terminated = true;
  }
}

test('clips from the synthesiser worker are handed over as they come, until it is done', () => {
  globalThis.Worker = FakeWorker;
  try {
    const audio = running();
    makeClips(audio, 'synth.js');
    const worker = FakeWorker.made.at(-1);
    assert.equal(worker.url, 'synth.js');
    audio.soundStart(0, 'music', true, 1);
    worker.onmessage({ data: { type: 'clip', name: 'music', samples: clip(100), rate: RATE } });
    assert.ok(playing(audio, 0)?.started, 'a sound waiting for the clip starts');
    assert.equal(audio.allClipsIn, false);
    worker.onmessage({ data: { type: 'done' } });
    assert.equal(audio.allClipsIn, true);
    assert.ok(worker.terminated);

    for (const fail of [
      (w) => w.onmessage({ data: { type: 'failed', message: 'bad plan' } }),
      (w) => w.onerror({ message: 'boom', preventDefault() { this.prevented = true; } }),
    ]) {
      const other = running();
      makeClips(other);
      const w = FakeWorker.made.at(-1);
      fail(w);
      assert.ok(w.terminated);
      assert.equal(other.allClipsIn, false, 'a failed synthesiser does not say every clip is in');
    }
    assert.equal(warnings.length, 2);
  } finally {
    delete globalThis.Worker;
  }
});

test('no worker is started without an audio context or without workers', () => {
  FakeWorker.made = [];
  globalThis.Worker = FakeWorker;
  globalThis.window = {};
  makeClips(new WebAudio());
  assert.equal(FakeWorker.made.length, 0);
  delete globalThis.Worker;
  globalThis.window = { AudioContext: FakeAudioContext };
  makeClips(running());  // no Worker in this "browser": nothing happens
});

test('a context that already runs when it is made counts as unlocked', () => {
  FakeAudioContext.initialState = 'running';
  const audio = new WebAudio();
  audio.addClip('jump', clip(300), RATE);
  audio.soundStart(1, 'jump', false, 1);
  assert.ok(playing(audio, 1)?.started);
  audio.setHidden(true);
  audio.ctx.state = 'suspended';
  audio.setHidden(false);
  assert.equal(audio.ctx.resumes, 1, 'sound comes back when the page shows again');
});
