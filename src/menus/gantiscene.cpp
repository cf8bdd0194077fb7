#include "menus/gantiscene.hpp"

#include "platform/type_builder.hpp"

namespace wr {

void gantiscene::describe(TypeBuilder<gantiscene>&) {}

}  // namespace wr
