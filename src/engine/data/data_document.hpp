#pragma once
// One data file's text read into a JSON object, or one error naming the file and the place.

#include "engine/data/scene_loader.hpp"
#include "engine/data/scene_values.hpp"

namespace wr::scene {

// Refuses text that nests too deep or gives a key twice in one object before parsing it, so
// that the parser neither recurses past the stack nor keeps one of two values in silence.
bool readDocument(Values& values, const DataText& in, Json& out);

}  // namespace wr::scene
