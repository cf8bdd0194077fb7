/*
 * Looks up scenes by index and templates by name; an unknown key gives null, and the caller does
 * not own the result.
 */
#include "engine/data/scene_def.hpp"

namespace wr {

const SceneDef* Catalog::scene(int index) const {
    auto it = scenes.find(index);
    return it == scenes.end() ? nullptr : &it->second;
}

const TreeDef* Catalog::findTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

}  // namespace wr
