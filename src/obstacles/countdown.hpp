#pragma once
// When a spawner's countdown has run out.
//
// A countdown loses the frame time on every frame tick and has run out at 0 or less; a spawn
// then comes on the first tick at which it has, so the time between spawns is the loaded
// interval plus up to one frame. The countdown is a float and every subtraction of the frame
// time rounds: an interval of 2 s stands about 1e-6 s above 0 after its 120 frames, one of
// 60 s up to 7e-4 s, which would put the spawn one frame later than the interval allows.
// Residues under a millisecond (a sixteenth of a frame) therefore count as run out. Intervals
// given in hundredths of a second never end that close to 0 in exact arithmetic, so this only
// removes the rounding.

#include <algorithm>

#include "engine/runtime/component.hpp"

namespace wr {

inline constexpr float kCountdownSlack = 1e-3f;  // seconds

// At time scale 1 a frame is one physics step, and a spawn comes at most that one step after
// its countdown ran out. A longer frame (time scale 5 or 20) would make it up to a whole frame
// late, and the spawns of a steady spawner would drift apart with the frame: ground pieces
// that should lie 8 units apart came 10.7 apart at time scale 20, with gaps between them.
// So in a longer frame the countdown also counts as run out when what is left of it lies
// within the frame's time beyond one step: each spawn comes on the first frame tick by which
// the interval and one step of game time have passed, the schedule of time scale 1, rounded
// up to whole frames. At time scale 1 (and 0) that margin is exactly 0.
inline bool countdownOut(float timeBtwSpawn, const Game& game) {
    const float longer = std::max(0.0f, game.frameTime() - game.stepTime());
    return timeBtwSpawn <= kCountdownSlack + longer;
}

}  // namespace wr
