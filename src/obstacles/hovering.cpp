#include "obstacles/hovering.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void HoveringEnemy::describe(TypeBuilder<HoveringEnemy>& type) {
    type.field("speed", &HoveringEnemy::speed)
        .state("targetPos", &HoveringEnemy::targetPos)
        .state("keatas", &HoveringEnemy::keatas)
        .field("kecepatan", &HoveringEnemy::kecepatan)
        .state("timeBtwSpawn", &HoveringEnemy::timeBtwSpawn)
        .state("startTimeBtwSpawn", &HoveringEnemy::startTimeBtwSpawn)
        .state("decreaseTime", &HoveringEnemy::decreaseTime)
        .state("mintime", &HoveringEnemy::mintime);
}

void HoveringEnemy::start() { keatas = false; }

void HoveringEnemy::tick() {
    const float frameTime = game().frameTime();
    Object self = object();
    // Left by the drift, then from there towards the target by at most the vertical speed,
    // never past it; the object ends at z 0.
    self.translate({-speed * frameTime, 0.0f});
    const Vec3 p = self.position();
    const Vec2 now = stepTowards({p.x, p.y}, targetPos, kecepatan * frameTime);
    self.setPosition({now.x, now.y, 0.0f});

    // A new phase task every tick: each reverses, a phase length on, the phase read now.
    const bool up = keatas;
    const Vec3 at = self.position();
    targetPos = {at.x, up ? at.y + reach : at.y - reach};
    if (up) {
        startIdempotentTask<&HoveringEnemy::gerakkebawah>(phaseLength_);
    } else {
        startIdempotentTask<&HoveringEnemy::gerakkeatas>(phaseLength_);
    }
    tambahcepat();
}

void HoveringEnemy::gerakkeatas() { keatas = true; }

void HoveringEnemy::gerakkebawah() { keatas = false; }

bool HoveringEnemy::expire(bool allowed) {
    if (timeBtwSpawn <= 0.0f && allowed) {
        timeBtwSpawn = startTimeBtwSpawn;
        if (startTimeBtwSpawn > mintime) startTimeBtwSpawn -= decreaseTime;
        return true;
    }
    timeBtwSpawn -= game().frameTime();
    return false;
}

}  // namespace wr
