#pragma once
// A sound object plays its sound from the beginning when shown and stops when hidden;
// showing an object that is already shown changes nothing. The program keeps the state,
// a front end turns it into audio.

#include <cstdint>
#include <string>

namespace wr {

struct SoundSource {
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    // Length of the clip in seconds of real time, when the scene gives it: a sound that does
    // not loop stops playing once that much time has passed. Zero means "until hidden".
    float length = 0.0f;
    // A looping sound that plays on through a scene load: when the next scene's own sound of
    // the same clip, also marked so, starts in the frame the scene changes, a front end lets
    // the one already sounding go on in its place rather than start it again.
    bool continues = false;

    bool playing = false;
    // Counts the starts, so a front end can tell "started again" from "still playing".
    std::uint32_t starts = 0;
    double playedFor = 0.0;
};

}  // namespace wr
