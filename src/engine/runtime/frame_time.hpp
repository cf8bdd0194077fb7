#pragma once
// The game's fixed frame: every frame stands for this much real time, whatever the screen's
// refresh, and the physics steps in the same size of game time. Front ends turn real time
// into frames with it (frame_clock.hpp) without the whole program behind it.

namespace wr {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace wr
