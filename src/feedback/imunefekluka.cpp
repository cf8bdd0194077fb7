#include "feedback/imunefekluka.hpp"

#include "platform/type_builder.hpp"

namespace wr {

void imunefekluka::describe(TypeBuilder<imunefekluka>&) {}

}  // namespace wr
