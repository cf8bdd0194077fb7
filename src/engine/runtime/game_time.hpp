#pragma once
// How game time is compared.

namespace wr {

// Game time is a sum of frame times in double precision, so it and a due time written as a
// float (a wait of 0.3 s, a destroy after 2 s) differ in their last bits: a moment counts as
// reached when game time is within this of it, so that a wait of 0.3 s ends after exactly 18
// frames. It is far below the shortest wait the game uses (0.00028 s).
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace wr
