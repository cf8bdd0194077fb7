/*
 * Reacts to the hero touching the potion by spawning efek1 there, at the fixed depth -5, and
 * raising the shared flag that AudioManager later lowers.
 */
#include "feedback/efekhatipotion.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void efekhatipotion::describe(TypeBuilder<efekhatipotion>& type) { type.field("efek1", &efekhatipotion::efek1); }

void efekhatipotion::contactBegin(const Contact& c) {
    if (c.tag != tags::Player) return;
    const Vec3 p = object().position();
    game().spawn(efek1, {p.x, p.y, -5.0f});
    shared(game()).efekhatipotion.audiohati = true;
}

}  // namespace wr
