#pragma once
// The game's sound list: short effects, three music loops and the tunnel's rumble loop.

#include <cstddef>
#include <string>
#include <vector>

#include "synth.hpp"

namespace wrsynth {

struct Sound {
    std::string name;             // file name without ".wav"
    Buffer samples;               // mono, kSampleRate, peak at -3 dBFS
    std::size_t barSamples = 0;   // loops: samples in one bar (a loop is whole bars); 0 for effects
};

// Renders every sound, in a fixed order. Throws std::logic_error when a loop's lines do not
// fill its bars exactly.
std::vector<Sound> renderSounds();

}  // namespace wrsynth
