/*
 * Registers the speed field, so scene data can set it by name.
 */
#include "obstacles/gerakrambu.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void gerakrambu::describe(TypeBuilder<gerakrambu>& type) { type.field("speed", &gerakrambu::speed); }

}  // namespace wr
