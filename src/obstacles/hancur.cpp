/*
 * Reacts to a contact tagged box alone; a contact with another tag leaves the object in place.
 */
#include "obstacles/hancur.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void hancur::describe(TypeBuilder<hancur>&) {}

void hancur::contactBegin(const Contact& c) {
    if (c.tag == tags::box) game().destroy(object());
}

}  // namespace wr
