/*
 * Speed times frame time gives the step: 6 units per second over 0.5 s moves x by -3.
 */
#include "obstacles/bergerak.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void bergerak::describe(TypeBuilder<bergerak>& type) { type.field("speed", &bergerak::speed); }

void bergerak::tick() { object().translate({-speed * game().frameTime(), 0.0f}); }

}  // namespace wr
