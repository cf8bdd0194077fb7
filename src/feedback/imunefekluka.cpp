/*
 * Gives the marker an empty description, as it has no fields.
 */
#include "feedback/imunefekluka.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void imunefekluka::describe(TypeBuilder<imunefekluka>&) {}

}  // namespace wr
