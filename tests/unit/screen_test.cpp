// The letterbox: where the logical page lands in windows of other shapes, and where a touch
// in the window lands on the page.

#include <gtest/gtest.h>

#include "engine/present/screen.hpp"

namespace wr {
namespace {

// The scale is the smaller of width / 1280 and height / 720, and what is left over splits into two
// equal bars. For 1080 x 1920 that is min(0.84375, 2.667) = 0.84375, so the page is 607.5 high and
// each bar is (1920 - 607.5) / 2 = 656.25.
TEST(Letterbox, MapsTouchesOntoThePageAtOtherWindowSizes) {
    struct Case {
        const char* name;
        float w, h;
        float scale, offsetX, offsetY;
        Vec2 touch;    // output pixels
        Vec2 logical;  // where it lands
    };
    const Case cases[] = {
        {"same size", 1280, 720, 1.0f, 0, 0, {640, 360}, {640, 360}},
        {"twice as big", 2560, 1440, 2.0f, 0, 0, {2560, 0}, {1280, 0}},
        {"tall phone: bars above and below", 1080, 1920, 0.84375f, 0, 656.25f, {540, 960}, {640, 360}},
        {"wide monitor: bars left and right", 3440, 1440, 2.0f, 440, 0, {440, 1440}, {0, 720}},
        {"a touch in the bar lies off the page", 3440, 1440, 2.0f, 440, 0, {100, 700}, {-170, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox b = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_FLOAT_EQ(b.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(b.offsetY, c.offsetY);
        // Nothing is clamped to the page: with scale 2 and a bar of 440, a touch at x 100 gives
        // (100 - 440) / 2 = -170, and toOutput must lead back to 100.
        const Vec2 l = b.toLogical(c.touch);
        EXPECT_NEAR(l.x, c.logical.x, 1e-3f);
        EXPECT_NEAR(l.y, c.logical.y, 1e-3f);
        const Vec2 back = b.toOutput(l);
        EXPECT_NEAR(back.x, c.touch.x, 1e-3f);
        EXPECT_NEAR(back.y, c.touch.y, 1e-3f);
    }
}

// One unit is 64 logical pixels and y flips: (1, 1) lands at 640 + 64 and 360 - 64, whatever its
// z.
TEST(WorldToScreen, CameraCentresTheViewAndYPointsUp) {
    EXPECT_EQ(worldToLogical({0, 0, 0}, {0, 0, 0}), (Vec2{640, 360}));
    EXPECT_EQ(worldToLogical({1, 1, 5}, {0, 0, 0}), (Vec2{704, 296}));
    EXPECT_EQ(worldToLogical({3, -2, 0}, {3, -2, -10}), (Vec2{640, 360}));
    EXPECT_EQ(worldToLogical({-10, 5.625f, 0}, {0, 0, 0}), (Vec2{0, 0})) << "the view is 20 x 11.25 units";
}

}  // namespace
}  // namespace wr
