#pragma once
// How both front ends draw a hazard's or a pickup's mark (a DrawItem::Kind::Mark, see
// draw_list.hpp): a shape centred on the picture's box, made of bands laid from its outside
// in, each `inset` logical pixels within the shape's edge and `width` wide. A hazard is a
// square frame, black, yellow, black; a pickup a ring, black, white, black. The shapes tell
// them apart and the bands stand out by lightness alone, which every kind of colour vision
// keeps (checked on protanopia, deuteranopia and tritanopia simulations of a run).

#include <array>
#include <cstdint>

#include "engine/base/math.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

enum class MarkShape : std::uint8_t { Square, Circle };

struct MarkBand {
    float inset = 0.0f;
    float width = 0.0f;
    Color color{};
};

struct MarkLook {
    MarkShape shape = MarkShape::Square;
    ScreenRect box;                   // the shape's square, centred on the picture's box
    std::array<MarkBand, 2> bands{};  // drawn in order: the dark one under the bright one
};

inline MarkLook markLook(Mark mark, const ScreenRect& picture) {
    constexpr Color dark{20, 20, 28, 255};
    MarkLook look;
    look.shape = mark == Mark::Pickup ? MarkShape::Circle : MarkShape::Square;
    // The pictures leave room round what they show; the shape keeps closer to it.
    const float side = (picture.w < picture.h ? picture.w : picture.h) * (mark == Mark::Pickup ? 0.9f : 1.0f);
    look.box = {picture.x + (picture.w - side) * 0.5f, picture.y + (picture.h - side) * 0.5f, side, side};
    const Color bright = mark == Mark::Pickup ? Color{255, 255, 255, 255} : Color{255, 214, 0, 255};
    look.bands = {MarkBand{0.0f, 12.0f, dark}, MarkBand{3.0f, 6.0f, bright}};
    return look;
}

}  // namespace wr
