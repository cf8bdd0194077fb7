#pragma once
// Tells swipes up and down from taps and drags, one pointer at a time. A swipe is a quick,
// mostly vertical stroke: the pointer moves `distance` logical pixels away from where it went
// down, within `seconds` of going down, at least `steepness` times as far up or down as
// sideways. It is recognised the moment the pointer has moved that far (so a slide starts
// while the finger is still moving, not when it lifts), or at the pointer's up when the front
// end reported no move in between. A pointer swipes at most once between its down and its up;
// one that went down where a swipe may not start (on a button) never swipes.
//
// The defaults, on the 1280 x 720 page: 64 pixels is one world unit, a ninth of the page's
// height, well beyond a tap's wobble yet an easy thumb flick on a phone; 0.35 s lets a relaxed
// flick through and turns away a deliberate drag; a steepness of 2 accepts strokes within
// about 27 degrees of the vertical and refuses diagonals.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/program.hpp"

namespace wr {

enum class Swipe : std::uint8_t { Up, Down };  // up and down on the screen

struct SwipeThresholds {
    float distance = 64.0f;  // logical pixels from the pointer's down
    double seconds = 0.35;   // from the pointer's down to the moment it has moved that far
    float steepness = 2.0f;  // vertical travel / horizontal travel, at least
};

class SwipeRecogniser {
public:
    explicit SwipeRecogniser(SwipeThresholds thresholds = {}) : limits_(thresholds) {}

    // One pointer event at time `now` (seconds on any steady clock; the same for every event of
    // a frame). `mayStart` is read for downs only: whether a swipe may start at that place.
    std::optional<Swipe> feed(const PointerEvent& event, double now, bool mayStart);

    // Pointers that may still swipe.
    std::size_t watching() const { return tracks_.size(); }

private:
    struct Track {
        std::int64_t pointer;
        Vec2 from;
        double since;
    };
    struct Stroke {
        bool decided = false;  // far enough from the down to tell
        std::optional<Swipe> swipe;
    };
    Stroke judge(const Track& track, Vec2 at) const;

    SwipeThresholds limits_;
    std::vector<Track> tracks_;
};

}  // namespace wr
