/*
 * Compares the tag of a beginning contact with two tags and destroys its own object on a match.
 */
#include "skills/hancurskeleton.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurskeleton::describe(TypeBuilder<hancurskeleton>& type) { (void)type; }

void hancurskeleton::contactBegin(const Contact& c) {
    if (c.tag == tags::musuh || c.tag == tags::kertas) game().destroy(object());
}

}  // namespace wr
