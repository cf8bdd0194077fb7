/*
 * Spawns efek at the object's own position, from tick alone: the contact callbacks only raise
 * panggel, which then makes each later tick spawn another one.
 */
#include "feedback/panggilefek.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void panggilefek::describe(TypeBuilder<panggilefek>& type) {
    type.field("efek", &panggilefek::efek).state("panggel", &panggilefek::panggel);
}

void panggilefek::start() { panggel = false; }

void panggilefek::tick() {
    // The two conditions are independent, so releasing C while panggel is set spawns two effects
    // in that frame.
    if (game().keyReleased(Key::C)) spawnHere();
    if (panggel) spawnHere();
}

void panggilefek::contactBegin(const Contact& c) {
    if (c.tag == tags::Player) panggel = true;
}

void panggilefek::contactEnd(const Contact& c) {
    if (c.tag == tags::musuh) panggel = true;
}

void panggilefek::spawnHere() {
    const Vec3 p = object().position();
    game().spawn(efek, {p.x, p.y, -5.0f});
}

}  // namespace wr
