/*
 * Nothing is described here, so the type adds only its name.
 */
#include "menus/gantiscene.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void gantiscene::describe(TypeBuilder<gantiscene>&) {}

}  // namespace wr
