#pragma once
// The names scene data gives pictures, sound clips and templates. A front end joins a picture
// name to the art folder and a clip name to the sounds folder, so a name must stay a plain
// name inside its folder: sub-folders are fine ("effects/pow"), but not a ".." or "." part, an
// empty part ("a//b"), an absolute path, a backslash or a NUL byte.

#include <string_view>

namespace wr::scene {

bool plainAssetName(std::string_view name);

}  // namespace wr::scene
