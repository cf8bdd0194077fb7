/*
 * Ties removal to the box contact alone, with no timer or health check here.
 */
#include "obstacles/hancurtanah.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurtanah::describe(TypeBuilder<hancurtanah>&) {}

void hancurtanah::contactBegin(const Contact& c) {
    if (c.tag == tags::box) game().destroy(object());
}

}  // namespace wr
