#include "run/focus_pause.hpp"

#include "engine/runtime/program.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void pauseOnFocusLoss(const Program& program, FrameInput& input) {
    if (!input.focusLost) return;
    // The run's pause component keeps "ispause" true while the run is not paused.
    const bool runGoingOn = program.sceneIndex() == scenes::run && !program.scenePending() &&
                            shared(program).pause.ispause && shared(program).nyawa.health > 0;
    if (runGoingOn) input.keys.press(Key::Escape);
}

}  // namespace wr
