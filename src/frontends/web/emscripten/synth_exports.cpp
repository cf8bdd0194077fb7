// The sound synthesiser as a small module of its own, for a worker of the page: the page makes
// the game's sounds at start from the same code that writes them to files for the desktop.

#include <emscripten.h>

#include <vector>

#include "sounds.hpp"

namespace {

std::vector<wrsynth::Sound>& rendered() {
    static std::vector<wrsynth::Sound> sounds;
    return sounds;
}

bool valid(int i) { return i >= 0 && static_cast<std::size_t>(i) < rendered().size(); }

}  // namespace

extern "C" {

// Renders every sound; returns how many there are.
EMSCRIPTEN_KEEPALIVE int wr_synth_render() {
    rendered() = wrsynth::renderSounds();
    return static_cast<int>(rendered().size());
}

EMSCRIPTEN_KEEPALIVE const char* wr_synth_name(int i) {
    return valid(i) ? rendered()[static_cast<std::size_t>(i)].name.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const float* wr_synth_samples(int i) {
    return valid(i) ? rendered()[static_cast<std::size_t>(i)].samples.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int wr_synth_length(int i) {
    return valid(i) ? static_cast<int>(rendered()[static_cast<std::size_t>(i)].samples.size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int wr_synth_rate() { return static_cast<int>(wrsynth::kSampleRate); }

}  // extern "C"
