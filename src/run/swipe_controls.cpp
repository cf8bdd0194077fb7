/*
 * Turns recognised strokes into presses of Down or Up in the same frame's key input. Time comes
 * from the frame count, so all pointer events of one frame share one moment.
 */
#include "run/swipe_controls.hpp"

#include "engine/runtime/program.hpp"
#include "engine/present/screen.hpp"
#include "engine/present/ui_hit.hpp"
#include "state/scenes.hpp"

namespace wr {

void SwipeControls::operator()(const Program& program, FrameInput& input) {
    const double now = static_cast<double>(program.frameCount()) * Program::kFrameSeconds;
    const bool inRun = program.sceneIndex() == scenes::run && !program.scenePending();
    for (const PointerEvent& e : input.pointers) {
        const bool onPage = e.at.x >= 0.0f && e.at.y >= 0.0f && e.at.x < kLogicalWidth && e.at.y < kLogicalHeight;
        const bool mayStart = e.kind == PointerEvent::Kind::Down && onPage && !buttonAt(program, e.at);
        // Fed before the inRun test, so pointers are followed outside the run too and their ups
        // still end their tracks.
        const std::optional<Swipe> swipe = recogniser_.feed(e, now, mayStart);
        if (!swipe || !inRun) continue;
        input.keys.press(*swipe == Swipe::Down ? Key::Down : Key::Up);
    }
}

}  // namespace wr
