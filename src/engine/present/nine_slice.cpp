/*
 * Cuts a picture into at most nine source and destination rectangles. One border scale is settled
 * first, then both axes get four cut lines, and each neighbouring pair of lines bounds a column or
 * row. Both sides of `natural` must be above zero, since the scale divides by them.
 */
#include "engine/present/nine_slice.hpp"

#include <algorithm>
#include <array>

namespace wr {

NineSlice nineSlice(const ScreenRect& dest, Vec2 natural, const SliceBorder& border) {
    NineSlice out;
    // A 100 x 100 picture with borders of 20, drawn into 200 x 40: covering asks for 2, the cap
    // makes it 1, and the height allows 40 / 40 = 1. The middle row is then 0 high and drops out,
    // leaving six pieces.
    float scale = std::min(1.0f, std::max(dest.w / natural.x, dest.h / natural.y));
    if (const float across = border.left + border.right; across > 0) scale = std::min(scale, dest.w / across);
    if (const float down = border.top + border.bottom; down > 0) scale = std::min(scale, dest.h / down);
    out.scale = std::max(scale, 0.0f);

    const std::array<float, 4> sx{0.0f, border.left, natural.x - border.right, natural.x};
    const std::array<float, 4> sy{0.0f, border.top, natural.y - border.bottom, natural.y};
    const std::array<float, 4> dx{dest.x, dest.x + border.left * out.scale, dest.x + dest.w - border.right * out.scale,
                                  dest.x + dest.w};
    const std::array<float, 4> dy{dest.y, dest.y + border.top * out.scale, dest.y + dest.h - border.bottom * out.scale,
                                  dest.y + dest.h};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            const ScreenRect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const ScreenRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A piece thinner than a thousandth of a pixel is rounding left over, not a piece.
            constexpr float kNone = 1e-3f;
            if (s.w <= 0 || s.h <= 0 || d.w <= kNone || d.h <= kNone) continue;
            out.pieces.push_back({s, d});
        }
    }
    return out;
}

}  // namespace wr
