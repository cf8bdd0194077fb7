#include "obstacles/geraklalat.hpp"

#include "obstacles/hovering.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void geraklalat::describe(TypeBuilder<geraklalat>& type) {
    type.field("speed", &geraklalat::speed)
        .state("targetPos", &geraklalat::targetPos)
        .state("keatas", &geraklalat::keatas)
        .field("kecepatan", &geraklalat::kecepatan)
        .state("timeBtwSpawn", &geraklalat::timeBtwSpawn)
        .state("startTimeBtwSpawn", &geraklalat::startTimeBtwSpawn)
        .state("decreaseTime", &geraklalat::decreaseTime)
        .state("mintime", &geraklalat::mintime);
}

void geraklalat::start() {
    keatas = false;
}

void geraklalat::tick() {
    hovering::drift(object(), speed, kecepatan, targetPos, game().frameTime());
    // A new phase task every tick: each reverses, W seconds on, the phase read now.
    const bool up = keatas;
    targetPos = hovering::nextTarget(object(), up);
    if (up) {
        startIdempotentTask<&geraklalat::gerakkebawah>(W);
    } else {
        startIdempotentTask<&geraklalat::gerakkeatas>(W);
    }
    tambahcepat();
}

void geraklalat::gerakkeatas() { keatas = true; }

void geraklalat::gerakkebawah() { keatas = false; }

void geraklalat::tambahcepat() {
    if (hovering::expire(timeBtwSpawn, startTimeBtwSpawn, decreaseTime, mintime, game().frameTime())) {
        speed += hovering::speedStep;
    }
}

}  // namespace wr
