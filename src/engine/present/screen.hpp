#pragma once
// The screen as the game lays it out: a logical 1280 x 720 landscape page, letterboxed into
// any window, and the world seen through the camera at a fixed scale. Pure arithmetic, shared
// by the front ends and their tests.

#include "engine/base/math.hpp"

namespace wr {

inline constexpr float kLogicalWidth = 1280.0f;
inline constexpr float kLogicalHeight = 720.0f;
// World units to logical pixels: the view is 20 x 11.25 units.
inline constexpr float kPixelsPerUnit = 64.0f;

// Where the logical page sits in an output of w x h pixels: scaled to fit, centred, with
// bars on the two sides that are left over.
struct Letterbox {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static Letterbox fit(float outputWidth, float outputHeight) {
        Letterbox b;
        if (outputWidth <= 0 || outputHeight <= 0) return b;
        const float sx = outputWidth / kLogicalWidth;
        const float sy = outputHeight / kLogicalHeight;
        b.scale = sx < sy ? sx : sy;
        b.offsetX = (outputWidth - kLogicalWidth * b.scale) * 0.5f;
        b.offsetY = (outputHeight - kLogicalHeight * b.scale) * 0.5f;
        return b;
    }

    // Output pixels -> logical pixels (outside the page when in a bar).
    Vec2 toLogical(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
    Vec2 toOutput(Vec2 logical) const { return {offsetX + logical.x * scale, offsetY + logical.y * scale}; }
};

// A world point -> logical pixels, with the camera's world position at the centre of the
// screen and y pointing up in the world, down on the screen.
inline Vec2 worldToLogical(Vec3 world, Vec3 camera) {
    return {kLogicalWidth * 0.5f + (world.x - camera.x) * kPixelsPerUnit,
            kLogicalHeight * 0.5f - (world.y - camera.y) * kPixelsPerUnit};
}

}  // namespace wr
