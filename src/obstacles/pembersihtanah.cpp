/*
 * Asks the game to destroy its own object on contact with the `box` tag.
 */
#include "obstacles/pembersihtanah.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void pembersihtanah::describe(TypeBuilder<pembersihtanah>&) {}

void pembersihtanah::contactBegin(const Contact& c) {
    if (c.tag == tags::box) game().destroy(object());
}

}  // namespace wr
