// What counts as a swipe: quick, mostly vertical strokes of 64 logical pixels or more, one per
// pointer; taps, slow drags, diagonals and strokes from a button are none.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/program.hpp"
#include "run/swipe_recogniser.hpp"

namespace wr {
namespace {

using Kind = PointerEvent::Kind;

// One event of a gesture: at which frame (1/60 s each), which pointer, what, where.
struct Step {
    int frame;
    std::int64_t pointer;
    Kind kind;
    float x, y;
    bool onButton = false;  // for downs: the stroke starts on a button
};

struct Gesture {
    const char* name;
    std::vector<Step> steps;
    std::vector<Swipe> swipes;  // in order
    std::vector<int> atFrames;  // the frame each swipe is recognised at
};

const Swipe D = Swipe::Down;
const Swipe U = Swipe::Up;

// A table of cases, one a line or two: it reads best as written.
// clang-format off
std::vector<Gesture> gestures() {
    return {
        {"short tap", {{0, 1, Kind::Down, 600, 300}, {2, 1, Kind::Move, 604, 306}, {5, 1, Kind::Up, 604, 306}}, {}, {}},
        {"quick flick down", {{0, 1, Kind::Down, 600, 200}, {2, 1, Kind::Move, 602, 240}, {4, 1, Kind::Move, 605, 290},
                              {6, 1, Kind::Up, 606, 320}}, {D}, {4}},
        {"quick flick up", {{0, 1, Kind::Down, 600, 500}, {3, 1, Kind::Move, 598, 420}, {5, 1, Kind::Up, 597, 380}}, {U}, {3}},
        {"down and up reported in one frame", {{0, 1, Kind::Down, 600, 200}, {0, 1, Kind::Up, 600, 300}}, {D}, {0}},
        {"a flick lifted before it went far enough", {{0, 1, Kind::Down, 600, 200}, {3, 1, Kind::Up, 600, 260}}, {}, {}},
        {"slow drag down", {{0, 1, Kind::Down, 600, 200}, {10, 1, Kind::Move, 600, 230}, {20, 1, Kind::Move, 600, 255},
                            {30, 1, Kind::Move, 600, 300}, {40, 1, Kind::Up, 600, 360}}, {}, {}},
        {"just within the time", {{0, 1, Kind::Down, 600, 200}, {21, 1, Kind::Move, 600, 270}}, {D}, {21}},
        {"just too late", {{0, 1, Kind::Down, 600, 200}, {22, 1, Kind::Move, 600, 270}}, {}, {}},
        {"diagonal", {{0, 1, Kind::Down, 600, 200}, {3, 1, Kind::Move, 660, 260}, {6, 1, Kind::Move, 700, 330}}, {}, {}},
        {"steep enough", {{0, 1, Kind::Down, 600, 200}, {3, 1, Kind::Move, 630, 262}}, {D}, {3}},
        {"sideways", {{0, 1, Kind::Down, 300, 400}, {3, 1, Kind::Move, 420, 405}}, {}, {}},
        // Decided at the first move that is far enough: a stroke that went sideways first
        // does not become a swipe by turning.
        {"sideways, then down", {{0, 1, Kind::Down, 300, 200}, {2, 1, Kind::Move, 380, 210}, {4, 1, Kind::Move, 380, 330}}, {}, {}},
        {"one swipe per touch", {{0, 1, Kind::Down, 600, 100}, {2, 1, Kind::Move, 600, 180}, {4, 1, Kind::Move, 600, 300},
                                 {6, 1, Kind::Move, 600, 450}, {8, 1, Kind::Up, 600, 460}}, {D}, {2}},
        {"down, then up with a new touch", {{0, 1, Kind::Down, 600, 200}, {2, 1, Kind::Move, 600, 300}, {3, 1, Kind::Up, 600, 300},
                                            {10, 1, Kind::Down, 600, 400}, {12, 1, Kind::Move, 600, 300}}, {D, U}, {2, 12}},
        {"starts on a button", {{0, 1, Kind::Down, 1180, 560, true}, {3, 1, Kind::Move, 1180, 700}}, {}, {}},
        {"two fingers: one holds a button, the other flicks down",
         {{0, 1, Kind::Down, 1180, 600, true}, {1, 2, Kind::Down, 300, 200}, {3, 2, Kind::Move, 300, 290},
          {4, 1, Kind::Move, 1182, 690}, {5, 2, Kind::Up, 300, 300}, {6, 1, Kind::Up, 1182, 690}}, {D}, {3}},
        {"two fingers flick at once", {{0, 1, Kind::Down, 300, 200}, {0, 2, Kind::Down, 500, 500}, {3, 1, Kind::Move, 300, 300},
                                       {3, 2, Kind::Move, 500, 400}}, {D, U}, {3, 3}},
        {"two fingers: a tap and a slow drag", {{0, 1, Kind::Down, 300, 200}, {0, 2, Kind::Down, 500, 200},
                                                {4, 1, Kind::Up, 300, 205}, {30, 2, Kind::Move, 500, 400}}, {}, {}},
        {"a move of a pointer never seen going down", {{3, 9, Kind::Move, 600, 200}, {5, 9, Kind::Move, 600, 400}}, {}, {}},
        {"a lost up: the next down of that pointer starts afresh",
         {{0, 1, Kind::Down, 600, 100}, {5, 1, Kind::Down, 600, 400}, {7, 1, Kind::Move, 600, 320}}, {U}, {7}},
    };
}
// clang-format on

TEST(SwipeRecogniser, TellsSwipesFromTapsDragsAndDiagonals) {
    for (const Gesture& g : gestures()) {
        SCOPED_TRACE(g.name);
        SwipeRecogniser recogniser;
        std::vector<Swipe> swipes;
        std::vector<int> at;
        for (const Step& s : g.steps) {
            const PointerEvent e{s.kind, s.pointer, {s.x, s.y}};
            if (const auto swipe = recogniser.feed(e, s.frame * Program::kFrameSeconds, !s.onButton)) {
                swipes.push_back(*swipe);
                at.push_back(s.frame);
            }
        }
        EXPECT_EQ(swipes, g.swipes);
        EXPECT_EQ(at, g.atFrames);
    }
}

TEST(SwipeRecogniser, ForgetsPointersWhoseUpNeverCame) {
    SwipeRecogniser recogniser;
    for (std::int64_t p = 0; p < 100; ++p) recogniser.feed({Kind::Down, p, {600, 300}}, 0.0, true);
    EXPECT_EQ(recogniser.watching(), 100u);
    recogniser.feed({Kind::Down, 500, {600, 300}}, 1.0, true);
    EXPECT_EQ(recogniser.watching(), 1u) << "too late to swipe, so no longer watched";
}

}  // namespace
}  // namespace wr
