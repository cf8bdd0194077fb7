#pragma once
// Pictures drawn as nine slices: a picture may keep a fixed border on each edge (its corners
// keep their shape, the top and bottom edges stretch across, the left and right edges stretch
// down, the middle both ways), so a plate or button drawn far from its own aspect does not
// smear its rounded ends. Pure arithmetic, shared by the front ends and their tests.
//
// The border is given in picture units (the SVG's viewBox) on the picture itself, as
// `data-slice="left top right bottom"` on its <svg> element (see picture_frame.hpp). The
// border is drawn at the scale the whole picture would have if it covered the box (so a
// picture drawn at its own aspect looks as it would unsliced), at most one logical page pixel
// per picture unit (a big panel keeps a thin frame), and smaller still when the box cannot
// hold both borders of an axis.

#include <vector>

#include "engine/base/math.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// One of the nine parts: `source` in picture units, `dest` in the units of the box drawn into.
struct SlicePiece {
    ScreenRect source;
    ScreenRect dest;
    friend bool operator==(const SlicePiece&, const SlicePiece&) = default;
};

struct NineSlice {
    // Box units per picture unit for the border (and so for the corners). A front end
    // rasterises the whole picture at `picture size * scale` and cuts the pieces from it.
    float scale = 1.0f;
    // Row by row from the top left; pieces of no area (a border of 0, a middle squeezed
    // away) are left out.
    std::vector<SlicePiece> pieces;
};

// The pieces of a picture of `natural` size with `border`, drawn into `dest`.
NineSlice nineSlice(const ScreenRect& dest, Vec2 natural, const SliceBorder& border);

}  // namespace wr
