#pragma once
// What the player (or a script) did before one frame, as the front ends hand it to the
// program: kept apart from the program, so that what gathers input between frames
// (pending_input.hpp, a recording) needs only this.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

struct ActionDesc;

// One thing a pointer (the mouse, a finger) did: went down, moved while down, or went up.
struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up };
    Kind kind = Kind::Down;
    std::int64_t pointer = 0;  // which pointer: stays the same from its down to its up
    Vec2 at;                   // logical screen pixels (outside 1280 x 720 when in a bar)
};

// What the player (or a script) did before one frame. Front ends report what happened and
// nothing more; the game decides what it means (see `Program::adaptInput`).
struct FrameInput {
    KeyFrame keys;
    // The pointers' events of the frame, in the order they happened. Each going down presses
    // the topmost shown button under it; moves and ups are for the game's input rules.
    std::vector<PointerEvent> pointers;
    std::vector<Object> clicks;  // buttons pressed by name (scripts, tests, a gamepad's focus)
    struct Call {
        Object target;
        std::size_t slot = 0;  // component position on the object
        const ActionDesc* action = nullptr;
    };
    std::vector<Call> calls;  // button actions run directly
    struct InjectedContact {
        Object target;
        bool begin = true;
        std::string tag;
    };
    // Delivered after the physics contacts of the next frame that has a physics step.
    std::vector<InjectedContact> contacts;
    // The window lost the player's attention (focus lost, minimised, page hidden).
    bool focusLost = false;
};

}  // namespace wr
