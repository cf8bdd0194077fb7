/*
 * Gains speed at each countdown expiry, more often as the interval shrinks from 5 s towards 0.65
 * s.
 */
#include "obstacles/geraklalat.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void geraklalat::describe(TypeBuilder<geraklalat>& type) { type.inherit<HoveringEnemy>(); }

void geraklalat::tambahcepat() {
    if (expire()) speed += speedStep;
}

}  // namespace wr
