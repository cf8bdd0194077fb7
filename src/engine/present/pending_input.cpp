/*
 * Gathers input events in arrival order until a frame takes them, and separately keeps which
 * button each pointer went down on. That second record outlives the frame, ending when the pointer
 * goes up.
 */
#include "engine/present/pending_input.hpp"

#include <utility>

#include "engine/present/ui_hit.hpp"

namespace wr {

void PendingInput::pointerDown(std::int64_t pointer, Vec2 logical, const Program& program) {
    pending_.pointers.push_back({PointerEvent::Kind::Down, pointer, logical});
    // Only for the looks: the program itself finds the button the pointer presses.
    if (const Object b = buttonAt(program, logical)) holds_[pointer] = b;
}

void PendingInput::pointerMove(std::int64_t pointer, Vec2 logical) {
    pending_.pointers.push_back({PointerEvent::Kind::Move, pointer, logical});
}

void PendingInput::pointerUp(std::int64_t pointer, Vec2 logical) {
    pending_.pointers.push_back({PointerEvent::Kind::Up, pointer, logical});
    holds_.erase(pointer);
}

// Swapping with a fresh FrameInput empties the store for the next frame; `holds_` stays, so a long
// press keeps its pressed look.
FrameInput PendingInput::take() {
    FrameInput out;
    std::swap(out, pending_);
    return out;
}

bool PendingInput::empty() const {
    const FrameInput& p = pending_;
    return p.keys.pressed.none() && p.keys.released.none() && p.pointers.empty() && p.clicks.empty() &&
           p.calls.empty() && p.contacts.empty() && !p.focusLost;
}

std::vector<Object> PendingInput::held() const {
    std::vector<Object> out;
    for (const auto& [p, o] : holds_) {
        // A button can be destroyed while a pointer is still down on it. Two pointers on one
        // button list it twice.
        if (o.alive()) out.push_back(o);
    }
    return out;
}

}  // namespace wr
