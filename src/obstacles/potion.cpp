#include "obstacles/potion.hpp"

#include "platform/type_builder.hpp"

namespace wr {

void potion::describe(TypeBuilder<potion>&) {}

}  // namespace wr
