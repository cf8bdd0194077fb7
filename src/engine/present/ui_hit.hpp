#pragma once
// Which button a pointer is on: the topmost shown button whose screen rectangle holds the
// point (objects later in the scene are drawn on top). A button that is not interactable
// still covers what lies under it.

#include "engine/base/math.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

class Program;

Object buttonAt(const Program& program, Vec2 logical);

}  // namespace wr
