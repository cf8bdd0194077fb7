// Where the window opens: as it was left, unless that place is off every display (a screen
// since unplugged, a band along the top edge no longer reachable) or the kept size is not one
// the game can use; the command line's --fullscreen / --windowed win over the kept full screen.

#include "frontends/sdl/window_place.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace {

using wr::WindowGeometry;
using wr::sdl::placeWindow;
using wr::sdl::ScreenArea;
using wr::sdl::WindowPlace;

// Its origin is 0, 0, so the centred results in the cases are half of what is left over: a 1280 x
// 720 window gives (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180, an 800 x 500 one gives 560
// and 290.
const std::vector<ScreenArea> kOne{{0, 0, 1920, 1080}};
// A laptop's screen, and a second one to its left, lower down.
const std::vector<ScreenArea> kTwo{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}};

// One row of the table: the three inputs of placeWindow and the place it must return.
struct PlaceCase {
    const char* what;
    // Empty stands for a first start, where the default 1280 x 720 is expected.
    std::optional<WindowGeometry> kept;
    // Three states: empty leaves the kept full-screen flag in force, while true or false replaces
    // it and leaves position and size alone.
    std::optional<bool> option;
    // The order counts: a window whose place is dropped is centred on the first entry. The list
    // may also be empty; then 0, 0 is expected with the centred flag set, and the kept size and
    // full screen stay.
    std::vector<ScreenArea> displays;
    WindowPlace expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class PlaceWindow : public ::testing::TestWithParam<PlaceCase> {};

// The fields are compared one by one with EXPECT, so a wrong case reports each field that differs
// instead of stopping at the first.
TEST_P(PlaceWindow, DecidesPlaceSizeAndFullScreen) {
    const PlaceCase& c = GetParam();
    const WindowPlace got = placeWindow(c.kept, c.option, c.displays);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(got.centred, c.expected.centred);
}

// Expects the kept position to survive, so the last flag, centred, is false.
WindowPlace kept(int x, int y, int w, int h, bool full = false) { return {x, y, w, h, full, false}; }
// Expects the fallback: the caller works out x and y for the first display, and the size defaults
// to the one used when none usable was kept.
WindowPlace centred(int x, int y, int w = 1280, int h = 720, bool full = false) { return {x, y, w, h, full, true}; }

// The edge cases come in pairs around a band 64 pixels wide and 32 high at the window's top: on a
// 1080 high screen y = 1048 leaves exactly 32 rows and is kept, 1049 is not; x = 1856 leaves 1920
// - 1856 = 64 columns, and x = -736 leaves -736 + 800 = 64. With INT_MAX as x, adding the width
// would not fit in an int, yet the centred fallback is expected. The cases are numbered by
// position, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindow,
    ::testing::Values(
        PlaceCase{"first start: the default size, centred", std::nullopt, std::nullopt, kOne, centred(320, 180)},
        PlaceCase{"first start with --fullscreen", std::nullopt, true, kOne, centred(320, 180, 1280, 720, true)},
        PlaceCase{"as it was left", WindowGeometry{100, 60, 1000, 600}, std::nullopt, kOne, kept(100, 60, 1000, 600)},
        PlaceCase{"on the second screen, left of the first", WindowGeometry{-1200, 300, 800, 500}, std::nullopt, kTwo,
                  kept(-1200, 300, 800, 500)},
        PlaceCase{"on a screen since unplugged: centred on the first, size kept", WindowGeometry{-1200, 300, 800, 500},
                  std::nullopt, kOne, centred(560, 290, 800, 500)},
        PlaceCase{"far off every screen", WindowGeometry{5000, 5000, 800, 500}, std::nullopt, kTwo,
                  centred(560, 290, 800, 500)},
        PlaceCase{"top edge above the screen", WindowGeometry{100, -10, 800, 500}, std::nullopt, kOne,
                  centred(560, 290, 800, 500)},
        PlaceCase{"top band just fits at the bottom", WindowGeometry{100, 1048, 800, 500}, std::nullopt, kOne,
                  kept(100, 1048, 800, 500)},
        PlaceCase{"top band one pixel below the bottom", WindowGeometry{100, 1049, 800, 500}, std::nullopt, kOne,
                  centred(560, 290, 800, 500)},
        PlaceCase{"64 pixels show at the right edge", WindowGeometry{1856, 100, 800, 500}, std::nullopt, kOne,
                  kept(1856, 100, 800, 500)},
        PlaceCase{"63 pixels show at the right edge", WindowGeometry{1857, 100, 800, 500}, std::nullopt, kOne,
                  centred(560, 290, 800, 500)},
        PlaceCase{"64 pixels show at the left edge", WindowGeometry{-736, 100, 800, 500}, std::nullopt, kOne,
                  kept(-736, 100, 800, 500)},
        PlaceCase{"straddling the two screens' gap in height", WindowGeometry{-400, 100, 800, 500}, std::nullopt, kTwo,
                  kept(-400, 100, 800, 500)},
        PlaceCase{"too small a size: the default, and its place dropped", WindowGeometry{10, 10, 200, 100},
                  std::nullopt, kOne, centred(320, 180)},
        PlaceCase{"the smallest size", WindowGeometry{10, 10, 320, 180}, std::nullopt, kOne, kept(10, 10, 320, 180)},
        PlaceCase{"too large a size", WindowGeometry{0, 0, 20000, 720}, std::nullopt, kOne, centred(320, 180)},
        PlaceCase{"a position at the ends of int", WindowGeometry{INT_MAX, INT_MIN, 800, 500}, std::nullopt, kOne,
                  centred(560, 290, 800, 500)},
        PlaceCase{"left full screen: full screen again, on its screen", WindowGeometry{-1200, 300, 800, 500, true},
                  std::nullopt, kTwo, kept(-1200, 300, 800, 500, true)},
        PlaceCase{"left full screen, started --windowed", WindowGeometry{100, 60, 1000, 600, true}, false, kOne,
                  kept(100, 60, 1000, 600)},
        PlaceCase{"left as a window, started --fullscreen", WindowGeometry{100, 60, 1000, 600}, true, kOne,
                  kept(100, 60, 1000, 600, true)},
        PlaceCase{"no display known: SDL centres it",
                  WindowGeometry{100, 60, 1000, 600, true},
                  std::nullopt,
                  {},
                  centred(0, 0, 1000, 600, true)}));

}  // namespace
