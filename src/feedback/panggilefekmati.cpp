/*
 * Schedules the object's removal once at start, so no tick is needed.
 */
#include "feedback/panggilefekmati.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void panggilefekmati::describe(TypeBuilder<panggilefekmati>&) {}

void panggilefekmati::start() { game().destroy(object(), 3.0f); }

}  // namespace wr
