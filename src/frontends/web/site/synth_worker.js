// Makes the game's sound clips off the page's thread: renders every clip with the
// synthesiser module, then posts each one (name, rate, mono Float32Array samples) to the page.
/* global createWhiskerSynth */

try {
  importScripts('wr-synth.js');
  createWhiskerSynth()
    .then((m) => {
      const count = m._wr_synth_render();
      const rate = m._wr_synth_rate();
      for (let i = 0; i < count; i++) {
        const name = m.UTF8ToString(m._wr_synth_name(i));
        const first = m._wr_synth_samples(i) >> 2;
        // A copy, so that its buffer can be handed over without taking the module's memory.
        const samples = m.HEAPF32.slice(first, first + m._wr_synth_length(i));
        postMessage({ type: 'clip', name, rate, samples }, [samples.buffer]);
      }
      postMessage({ type: 'done', count });
    })
    .catch((e) => postMessage({ type: 'failed', message: String(e) }));
} catch (e) {
  postMessage({ type: 'failed', message: String(e) });
}
