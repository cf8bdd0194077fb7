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

namespace wr {

inline constexpr float kCountdownSlack = 1e-3f;  // seconds

inline bool countdownOut(float timeBtwSpawn) { return timeBtwSpawn <= kCountdownSlack; }

}  // namespace wr
