// Nine-slice pictures: the nine source and destination boxes for boxes of several sizes, and
// the border read from a picture's SVG start tag.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/present/nine_slice.hpp"
#include "engine/present/picture_frame.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

void expectRect(const ScreenRect& got, const ScreenRect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

TEST(NineSlice, CornersKeepTheirShapeEdgesStretchOneWayTheMiddleBoth) {
    // A 512 x 512 plate with a 56-unit border (76 at the bottom) drawn as a wide plate: the
    // border keeps one logical pixel per picture unit.
    const NineSlice s = nineSlice({100, 20, 600, 160}, {512, 512}, {56, 56, 56, 76});
    const float k = 1.0f;
    EXPECT_FLOAT_EQ(s.scale, k);
    ASSERT_EQ(s.pieces.size(), 9u);
    const float l = 56 * k, t = 56 * k, r = 56 * k, b = 76 * k;
    const ScreenRect want[9][2] = {
        {{0, 0, 56, 56}, {100, 20, l, t}},
        {{56, 0, 400, 56}, {100 + l, 20, 600 - l - r, t}},
        {{456, 0, 56, 56}, {700 - r, 20, r, t}},
        {{0, 56, 56, 380}, {100, 20 + t, l, 160 - t - b}},
        {{56, 56, 400, 380}, {100 + l, 20 + t, 600 - l - r, 160 - t - b}},
        {{456, 56, 56, 380}, {700 - r, 20 + t, r, 160 - t - b}},
        {{0, 436, 56, 76}, {100, 180 - b, l, b}},
        {{56, 436, 400, 76}, {100 + l, 180 - b, 600 - l - r, b}},
        {{456, 436, 56, 76}, {700 - r, 180 - b, r, b}},
    };
    const char* names[9] = {"top left",   "top edge",    "top right",   "left edge",   "middle",
                            "right edge", "bottom left", "bottom edge", "bottom right"};
    for (std::size_t i = 0; i < 9; ++i) {
        expectRect(s.pieces[i].source, want[i][0], names[i]);
        expectRect(s.pieces[i].dest, want[i][1], names[i]);
        // Corners are scaled the same both ways: their shape is kept.
        if (i == 0 || i == 2 || i == 6 || i == 8) {
            EXPECT_NEAR(s.pieces[i].dest.w / s.pieces[i].source.w, s.pieces[i].dest.h / s.pieces[i].source.h, 1e-4f)
                << names[i];
        }
    }
}

TEST(NineSlice, BorderScaleFollowsTheBox) {
    struct Case {
        const char* name;
        ScreenRect dest;
        Vec2 natural;
        SliceBorder border;
        float scale;
        std::size_t pieces;
    };
    const Case cases[] = {
        // At its own aspect the picture looks as it would stretched: one scale throughout.
        {"own aspect, smaller", {0, 0, 64, 64}, {256, 256}, {60, 60, 60, 90}, 0.25f, 9},
        // A big box keeps the border at one logical pixel per picture unit.
        {"big panel", {0, 0, 1000, 470}, {512, 512}, {56, 56, 56, 76}, 1.0f, 9},
        // The scale of the picture covering the box, when that is below 1 and the borders fit.
        {"tall card", {0, 0, 360, 470}, {512, 512}, {56, 56, 56, 76}, 470.0f / 512.0f, 9},
        // A pill whose top and bottom borders take all but a sliver: at the pill's height the
        // middle row is squeezed away, so only six pieces are drawn.
        {"pill at its cap height", {0, 0, 360, 76}, {512, 160}, {120, 80, 222, 79}, 76.0f / 159.0f, 6},
        // A border of 0 has no pieces.
        {"no side borders", {0, 0, 300, 50}, {100, 100}, {0, 10, 0, 10}, 1.0f, 3},
        // A box narrower than both side borders shrinks them to fit side by side, with no
        // middle column left; the same for a title plate's height.
        {"narrow", {0, 0, 30, 200}, {100, 100}, {20, 20, 20, 20}, 0.75f, 6},
        {"title plate", {0, 0, 600, 96}, {512, 512}, {56, 56, 56, 76}, 96.0f / 132.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NineSlice s = nineSlice(c.dest, c.natural, c.border);
        EXPECT_NEAR(s.scale, c.scale, 1e-5f);
        EXPECT_EQ(s.pieces.size(), c.pieces);
        // The pieces tile the box exactly: their areas add up to it.
        float area = 0;
        for (const SlicePiece& p : s.pieces) area += p.dest.w * p.dest.h;
        EXPECT_NEAR(area, c.dest.w * c.dest.h, c.dest.w * c.dest.h * 1e-4f);
    }
}

TEST(PictureFrame, ReadsTheSizeAndTheBorderFromTheSvgTag) {
    struct Case {
        const char* name;
        const char* svg;
        bool read;
        Vec2 natural;
        bool sliced;
        SliceBorder border;
    };
    const Case cases[] = {
        {"viewBox and slice",
         R"(<?xml version="1.0"?><!-- a <plate> --><svg xmlns="x" width="1024" height="1024"
             viewBox="0 0 512 256" data-slice="1 2.5 3,4"><rect/></svg>)",
         true,
         {512, 256},
         true,
         {1, 2.5f, 3, 4}},
        {"width and height only", R"(<svg width="64px" height='36'>)", true, {64, 36}, false, {}},
        {"no slice", R"(<svg viewBox="0 0 10 20">)", true, {10, 20}, false, {}},
        {"slice that leaves no middle", R"(<svg viewBox="0 0 10 20" data-slice="5 1 5 1">)", true, {10, 20}, false, {}},
        {"negative border", R"(<svg viewBox="0 0 10 20" data-slice="-1 1 1 1">)", true, {10, 20}, false, {}},
        {"three numbers", R"(<svg viewBox="0 0 10 20" data-slice="1 1 1">)", true, {10, 20}, false, {}},
        {"words", R"(<svg viewBox="0 0 10 20" data-slice="wide">)", true, {10, 20}, false, {}},
        {"no size", R"(<svg xmlns="x">)", false, {}, false, {}},
        {"not a picture", "hello", false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = pictureFrameOf(c.svg);
        ASSERT_EQ(f.has_value(), c.read);
        if (!f) continue;
        EXPECT_EQ(f->natural, c.natural);
        ASSERT_EQ(f->slice.has_value(), c.sliced);
        if (f->slice) {
            EXPECT_EQ(*f->slice, c.border);
        }
    }
}

TEST(PictureFrame, ThePlatesAndWideButtonsOfTheArtAreSliced) {
    for (const char* name :
         {"plate", "panel", "key-cap", "button-wide", "button-wide-pressed", "button-blank", "button-blank-pressed"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(wr::testing::kSourceDataDir) + "/art/" + name + ".svg");
        std::stringstream text;
        text << in.rdbuf();
        const auto f = pictureFrameOf(text.str());
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(f->slice.has_value());
    }
}

}  // namespace
}  // namespace wr
