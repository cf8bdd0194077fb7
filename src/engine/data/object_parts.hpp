#pragma once
// Readers of the parts of a scene object that need nothing but their own value: camera,
// picture (sprite), body and colliders, sound, label, image and animation states. Each returns
// true with its part filled, or records one error and returns false.

#include "engine/data/scene_def.hpp"
#include "engine/data/scene_values.hpp"

namespace wr::scene {

bool readCamera(Values& values, const Json& j, CameraDef& c, const Where& w);
bool readSprite(Values& values, const Json& j, SpriteDef& s, const Where& w);
bool readBody(Values& values, const Json& j, BodyDef& b, const Where& w);
// The list of colliders of `o`, then the check that its body can turn on them: read after the body.
bool readColliders(Values& values, const Json& j, ObjectDef& o, const Where& w);
bool readSound(Values& values, const Json& j, SoundDef& s, const Where& w);
bool readLabel(Values& values, const Json& j, LabelDef& l, const Where& w);
bool readImage(Values& values, const Json& j, ImageDef& img, const Where& w);
bool readAnimator(Values& values, const Json& j, AnimatorDef& a, const Where& w);

}  // namespace wr::scene
