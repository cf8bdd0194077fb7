/*
 * Describes the marker with an empty field list.
 */
#include "obstacles/potion.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void potion::describe(TypeBuilder<potion>&) {}

}  // namespace wr
