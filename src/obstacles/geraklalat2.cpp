#include "obstacles/geraklalat2.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void geraklalat2::describe(TypeBuilder<geraklalat2>& type) {
    type.inherit<HoveringEnemy>().state("normal", &geraklalat2::normal);
}

void geraklalat2::start() {
    HoveringEnemy::start();
    normal = false;
}

void geraklalat2::tambahcepat() {
    // Once normal, the countdown only falls, without end and to no effect.
    if (expire(!normal)) speed += speedStep;
    if (speed > 6.0f) normal = true;
}

}  // namespace wr
