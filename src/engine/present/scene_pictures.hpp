#pragma once
// Every picture a scene can show, at the size it is drawn at: its objects' pictures (sprites,
// images, a button's pressed picture, animation frames, pictures its components put into
// images), and those of every template its components can spawn, and of theirs. A front end
// rasterises them ahead, so that the frame a picture first shows in only copies pixels. Read
// from the catalog alone: no files.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

struct ScenePicture {
    std::string picture;
    Vec2 size;     // logical page pixels
    Color tint{};  // the colour it is multiplied by (its alpha plays no part: only r, g, b)
    auto key() const { return std::tie(picture, size.x, size.y, tint.r, tint.g, tint.b); }
    friend bool operator<(const ScenePicture& a, const ScenePicture& b) { return a.key() < b.key(); }
    friend bool operator==(const ScenePicture& a, const ScenePicture& b) { return a.key() == b.key(); }
};

// The pictures of scene `index` (none for a scene the catalog lacks), each once, sorted.
// `isPicture` tells which texts of component fields name pictures (a component may put any
// of them into the images it links to, or into its own object's).
std::vector<ScenePicture> scenePictures(const Catalog& catalog, int index,
                                        const std::function<bool(std::string_view)>& isPicture);

// The tint a pressed button without a pressed picture is drawn with (draw_list.hpp).
Color pressedTint(Color tint);

}  // namespace wr
