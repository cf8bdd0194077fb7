#include "run/swipe_recogniser.hpp"

#include <algorithm>
#include <cmath>

namespace wr {

std::optional<Swipe> SwipeRecogniser::feed(const PointerEvent& event, double now, bool mayStart) {
    // A pointer too slow to swipe can never swipe; forgetting it also forgets pointers whose
    // up never came (the window lost them).
    // A limit that falls on a frame's boundary stays inside despite rounding.
    std::erase_if(tracks_, [&](const Track& t) { return now - t.since > limits_.seconds + 1e-9; });
    const auto it =
        std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.pointer == event.pointer; });
    if (event.kind == PointerEvent::Kind::Down) {
        if (it != tracks_.end()) tracks_.erase(it);  // a down without its up: it starts afresh
        if (mayStart) tracks_.push_back({event.pointer, event.at, now});
        return std::nullopt;
    }
    if (it == tracks_.end()) return std::nullopt;
    const Stroke stroke = judge(*it, event.at);
    // Once decided, a swipe or not, the pointer is no longer watched; an up ends it anyway.
    if (stroke.decided || event.kind == PointerEvent::Kind::Up) tracks_.erase(it);
    return stroke.swipe;
}

SwipeRecogniser::Stroke SwipeRecogniser::judge(const Track& track, Vec2 at) const {
    const float dx = at.x - track.from.x;
    const float dy = at.y - track.from.y;  // screen y grows downwards
    if (std::hypot(dx, dy) < limits_.distance) return {};
    if (std::abs(dy) < limits_.steepness * std::abs(dx)) return {true, std::nullopt};
    return {true, dy > 0.0f ? Swipe::Down : Swipe::Up};
}

}  // namespace wr
