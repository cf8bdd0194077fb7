/*
 * Shifts its object by speed times frame time, so a longer frame gives a proportionally longer
 * step.
 */
#include "obstacles/aaa.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void aaa::describe(TypeBuilder<aaa>& type) { type.inherit<TEST>().field("speed", &aaa::speed); }

void aaa::tick() { object().translate({-speed * game().frameTime(), 0.0f}); }

}  // namespace wr
