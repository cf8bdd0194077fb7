/*
 * Finds the button under a logical point, searching backwards so that the one drawn last wins; an
 * empty Object means no hit.
 */
#include "platform/ui_hit.hpp"

#include "platform/program.hpp"
#include "platform/scene_spec.hpp"

namespace wr {

Object buttonAt(const Program& program, Vec2 logical) {
    const std::vector<Object> all = program.objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const ObjectSpec* spec = it->spec();
        if (!spec || !spec->rect || !it->button() || !it->active()) continue;
        if (spec->rect->contains(logical.x, logical.y)) return *it;
    }
    return {};
}

}  // namespace wr
