#include "obstacles/geraklalat2.hpp"

#include "obstacles/hovering.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void geraklalat2::describe(TypeBuilder<geraklalat2>& type) {
    type.field("speed", &geraklalat2::speed)
        .state("targetPos", &geraklalat2::targetPos)
        .state("keatas", &geraklalat2::keatas)
        .state("normal", &geraklalat2::normal)
        .field("kecepatan", &geraklalat2::kecepatan)
        .state("timeBtwSpawn", &geraklalat2::timeBtwSpawn)
        .state("startTimeBtwSpawn", &geraklalat2::startTimeBtwSpawn)
        .state("decreaseTime", &geraklalat2::decreaseTime)
        .state("mintime", &geraklalat2::mintime);
}

void geraklalat2::start() {
    keatas = false;
    normal = false;
}

void geraklalat2::tick() {
    hovering::drift(object(), speed, kecepatan, targetPos, game().frameTime());
    // A new phase task every tick: each reverses, W seconds on, the phase read now.
    const bool up = keatas;
    targetPos = hovering::nextTarget(object(), up);
    if (up) {
        startIdempotentTask<&geraklalat2::gerakkebawah>(W);
    } else {
        startIdempotentTask<&geraklalat2::gerakkeatas>(W);
    }
    tambahcepat();
}

void geraklalat2::gerakkeatas() { keatas = true; }

void geraklalat2::gerakkebawah() { keatas = false; }

void geraklalat2::tambahcepat() {
    // Once normal, the countdown only falls, without end and to no effect.
    if (hovering::expire(timeBtwSpawn, startTimeBtwSpawn, decreaseTime, mintime, game().frameTime(), !normal)) {
        speed += hovering::speedStep;
    }
    if (speed > 6.0f) normal = true;
}

}  // namespace wr
