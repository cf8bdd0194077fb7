#include "obstacles/geeraklaba.hpp"

#include "obstacles/hovering.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void geeraklaba::describe(TypeBuilder<geeraklaba>& type) {
    type.field("speed", &geeraklaba::speed)
        .state("targetPos", &geeraklaba::targetPos)
        .state("keatas", &geeraklaba::keatas)
        .field("kecepatan", &geeraklaba::kecepatan)
        .state("timeBtwSpawn", &geeraklaba::timeBtwSpawn)
        .state("startTimeBtwSpawn", &geeraklaba::startTimeBtwSpawn)
        .state("decreaseTime", &geeraklaba::decreaseTime)
        .state("mintime", &geeraklaba::mintime);
}

void geeraklaba::start() {
    keatas = false;
}

void geeraklaba::tick() {
    hovering::drift(object(), speed, kecepatan, targetPos, game().frameTime());
    // A new phase task every tick: each reverses, W seconds on, the phase read now.
    const bool up = keatas;
    targetPos = hovering::nextTarget(object(), up);
    if (up) {
        startIdempotentTask<&geeraklaba::gerakkebawah>(W);
    } else {
        startIdempotentTask<&geeraklaba::gerakkeatas>(W);
    }
    tambahcepat();
}

void geeraklaba::gerakkeatas() { keatas = true; }

void geeraklaba::gerakkebawah() { keatas = false; }

void geeraklaba::tambahcepat() {
    // The countdown runs as the flies' does, and nothing comes of it.
    hovering::expire(timeBtwSpawn, startTimeBtwSpawn, decreaseTime, mintime, game().frameTime());
}

}  // namespace wr
