#pragma once
// The game's rule for a player who leaves the window: during a run that is going on (not
// paused already, not lost), losing focus pauses it exactly as Escape would. Installed as the
// program's input rule by every front end, so the window and the browser behave alike.

namespace wr {

class Program;
struct FrameInput;

void pauseOnFocusLoss(const Program& program, FrameInput& input);

}  // namespace wr
