/*
 * Runs two chained delayed tasks, the second started by the first, so the sound is hidden 5.7 s
 * after the start step.
 */
#include "skills/efekskillmonsterair.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void efekskillmonsterair::describe(TypeBuilder<efekskillmonsterair>& type) {
    type.field("efek1", &efekskillmonsterair::efek1).field("audio", &efekskillmonsterair::audio);
}

void efekskillmonsterair::start() { startTask<&efekskillmonsterair::nonaktifefek>(0.7f); }

void efekskillmonsterair::nonaktifefek() {
    const Vec3 p = object().position();
    // The depth is fixed at -5, whatever the object's own.
    game().spawn(efek1, {p.x + 1.0f, p.y - 0.5f, -5.0f});
    audio.show();
    startTask<&efekskillmonsterair::nonaktifefek2>(5.0f);
}

void efekskillmonsterair::nonaktifefek2() { audio.hide(); }

}  // namespace wr
