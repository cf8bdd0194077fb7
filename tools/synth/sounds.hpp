#pragma once
// The game's sound list: short effects, two jingles for the end of a run, the music loops,
// and the tunnel's rumble and the street's ambience loops.

#include <cstddef>
#include <string>
#include <vector>

#include "synth.hpp"

namespace wrsynth {

// What a sound is for sets how loud it is written. Effects are the loudest, so that no music
// drowns a jump or a pickup; a soft effect, heard again and again under the action (the
// slide's swish), sits well under them; the end-of-run jingles sit between the effects and the
// music; ambience lies under everything. The levels leave room for the cues that fall on each
// other: the game's whole mix stays a decibel under full scale (tests/unit/mix_peak_test.cpp).
enum class Role { Effect, Soft, Jingle, Music, MusicLayer, Ambience };

// Peak level of a role, in decibels below full scale. A music layer plays on top of another
// loop (the run's intro over its main loop), so it is quieter than a loop that plays alone.
double peakDbOf(Role role);

struct Sound {
    std::string name;            // file name without ".wav"
    Buffer samples;              // mono, kSampleRate, peak at peakDbOf(role)
    std::size_t barSamples = 0;  // loops: samples in one bar (a loop is whole bars); 0 for one-shots
    Role role = Role::Effect;
};

// Renders every sound, in a fixed order. Throws std::logic_error when a loop's lines do not
// fill its bars exactly.
std::vector<Sound> renderSounds();

}  // namespace wrsynth
