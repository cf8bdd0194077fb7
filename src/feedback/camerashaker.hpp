#pragma once
// Shakes the camera it sits on. `Shake` hands back a step-by-step task that the caller runs
// as its own: the task belongs to the caller, and ends with it.

#include <memory>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class camerashaker : public Component {
public:
    static constexpr std::string_view typeName = "camerashaker";
    static void describe(TypeBuilder<camerashaker>& type);

    // For `duration` seconds of game time the camera jumps, once per frame, to a random local
    // point within `magnitude` of its parent's origin (x and y replaced, z kept), then goes
    // back to where it was when the task started.
    std::unique_ptr<StepTask> Shake(float duration, float magnitude);
};

}  // namespace wr
