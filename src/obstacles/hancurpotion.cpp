/*
 * Destroys its object by two independent routes, a contact tagged Player or box and a per-tick
 * check of the shared health; a Player2 contact leaves it in place.
 */
#include "obstacles/hancurpotion.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurpotion::describe(TypeBuilder<hancurpotion>&) {}

void hancurpotion::tick() {
    if (shared(game()).nyawa.health <= 0) game().destroy(object());
}

void hancurpotion::contactBegin(const Contact& c) {
    if (c.tag == tags::Player || c.tag == tags::box) game().destroy(object());
}

}  // namespace wr
