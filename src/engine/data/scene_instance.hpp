#pragma once
// Steps of turning a template instance into plain objects of the tree that holds it, and the
// last passes over a read tree. Nothing here reads JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/scene_def.hpp"

namespace wr::scene {

// What a picture name holds where an instance's skin goes: "{skin}-run1".
inline constexpr std::string_view kSkinMark = "{skin}";

// Moves every link of `o` that names an object of its tree (parent, object fields, button
// bindings) by `offset` positions: a template's objects copied to position `offset` of a tree.
void shiftLinks(ObjectDef& o, int offset);

// Puts `skin` in place of every "{skin}" in the pictures of `o`: sprite, image, animator states
// and a button's pressed picture.
void applySkin(ObjectDef& o, std::string_view skin);

// The first picture of `o` that still waits for a skin, as "sprite picture \"{skin}-run1\"".
std::optional<std::string> pictureNeedingSkin(const ObjectDef& o);

// Places rects as written (relative to the nearest ancestor with a rect, absolute without one)
// on the screen: fills `objects[n].rect` for every `written[n]`. Parents come before children.
// Returns the first object whose placed rect leaves the bounds, if one does.
std::optional<std::size_t> placeRects(std::vector<ObjectDef>& objects,
                                      const std::vector<std::optional<ScreenRect>>& written, float bound);

// The first object with a body or colliders whose place in the world (its position added to
// its ancestors') leaves [-bound, bound], if one does.
std::optional<std::size_t> bodyOutOfBounds(const std::vector<ObjectDef>& objects, float bound);

}  // namespace wr::scene
