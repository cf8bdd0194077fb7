#pragma once
// Small value types of the world: points in the plane and in space.

#include <cmath>
#include <cstdint>

namespace wr {

// A colour with opacity; white and opaque unless told otherwise.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color, Color) = default;
};

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(Vec3, Vec3) = default;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Moves `from` in a straight line towards `target` by at most `maxDistance`, stopping on the
// target and never passing it. A negative distance moves away, as the engines we mirror do.
inline Vec2 stepTowards(Vec2 from, Vec2 target, float maxDistance) {
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    const float distSq = dx * dx + dy * dy;
    if (distSq == 0.0f || (maxDistance >= 0.0f && distSq <= maxDistance * maxDistance)) return target;
    const float dist = std::sqrt(distSq);
    return {from.x + dx / dist * maxDistance, from.y + dy / dist * maxDistance};
}

}  // namespace wr
