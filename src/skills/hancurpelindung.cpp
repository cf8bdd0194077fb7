/*
 * Moves the anchor to the hero first and then the shield towards the anchor, so the shield chases
 * this frame's position.
 */
#include "skills/hancurpelindung.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurpelindung::describe(TypeBuilder<hancurpelindung>& type) {
    type.field("speed", &hancurpelindung::speed)
        .state("player", &hancurpelindung::player)
        .state("pelindung", &hancurpelindung::pelindung);
}

void hancurpelindung::start() {
    game().destroy(object(), 2.1f);
    player = game().findWithTag(tags::Player);
    pelindung = game().findWithTag(tags::pelindung);
}

void hancurpelindung::tick() {
    // Without a hero or an anchor it only waits for its end.
    if (!player || !pelindung) return;
    const Vec3 hero = player.position();
    pelindung.setPosition({hero.x - 0.1f, hero.y + 1.7f, 0.0f});
    const Vec3 own = object().position();
    const Vec3 anchor = pelindung.position();
    // The step scales with frame time: at speed 5 and a 0.02 s frame the shield moves at most 0.1
    // units.
    const Vec2 to = stepTowards({own.x, own.y}, {anchor.x, anchor.y}, speed * game().frameTime());
    object().setPosition({to.x, to.y, 0.0f});
}

}  // namespace wr
