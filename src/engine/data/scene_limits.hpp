#pragma once
// The bounds the scene loader holds data to. Values outside them are data errors: the physics
// library asserts on some of them (a box too small to have an area, vertices that collapse far
// from the body, negative damping), the renderer would draw pictures of gigabytes from others,
// and some would only make loading slow. The README's scene data section lists them too.

#include <cstddef>

namespace wr::limits {

// Files and trees.
inline constexpr std::size_t kObjectsPerTree = 20000;  // a scene or template, instances expanded
inline constexpr std::size_t kInstanceDepth = 16;      // templates instancing templates
inline constexpr std::size_t kCollidersPerObject = 64;
inline constexpr std::size_t kComponentsPerObject = 64;

// World units (the screen is 20 units wide).
inline constexpr float kPosition = 100000.0f;     // |x|, |y|, |z| of a position, and of a body in the world
inline constexpr float kColliderSizeMin = 0.01f;  // box width and height
inline constexpr float kColliderSizeMax = 1000.0f;
inline constexpr float kRadiusMin = 0.005f;  // circle
inline constexpr float kRadiusMax = 500.0f;
inline constexpr float kColliderOffset = 100.0f;  // |x|, |y| of a collider's offset from its body
inline constexpr float kSpriteSize = 100.0f;      // sprite width and height, above 0
inline constexpr float kGravity = 1000.0f;        // |x|, |y| of a scene's gravity

// Bodies and colliders.
inline constexpr float kDensityMax = 100000.0f;  // from 0
inline constexpr float kFrictionMax = 100.0f;    // from 0
inline constexpr float kMassMax = 1000000.0f;    // from 0 (0 = from the density)
inline constexpr float kDampingMax = 1000.0f;    // from 0
inline constexpr float kGravityScale = 1000.0f;  // |gravityScale|

// Screen pixels (the page is 1280 x 720).
inline constexpr float kRectPosition = 100000.0f;  // |x|, |y| of a rect, given and resolved
inline constexpr float kRectSize = 5000.0f;        // width and height, from 0
inline constexpr float kLabelSize = 1000.0f;       // label text size, above 0

}  // namespace wr::limits
