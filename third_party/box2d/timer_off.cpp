// Box2D's profiling timer, with the clock left out. Box2D 2.4 times the parts of every step
// for b2World::GetProfile (b2World::Step, b2World::Solve and b2Island::Solve, which runs once
// an island, and every awake body not touching another is an island of its own): about 90
// clock reads a frame of the run scene, 14 to 20 % of the frame. Nothing here reads the
// profile, so the timer does nothing and every profile time reads 0. Compiled in place of
// Box2D's src/common/b2_timer.cpp (third_party/box2d/box2d.cmake); the declaration is
// Box2D's own b2_timer.h, unchanged.

#include "box2d/b2_timer.h"

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
