/*
 * Walks the scene's objects from last to first and returns the first active button whose rectangle
 * holds the point, or an empty handle.
 */
#include "engine/present/ui_hit.hpp"

#include "engine/runtime/program.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

Object buttonAt(const Program& program, Vec2 logical) {
    const std::vector<Object> all = program.objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const ObjectDef* def = it->def();
        if (!def || !def->rect || !it->button() || !it->active()) continue;
        if (def->rect->contains(logical.x, logical.y)) return *it;
    }
    return {};
}

}  // namespace wr
