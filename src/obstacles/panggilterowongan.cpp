/*
 * Describes the spawner's fields, clears its permission in the start step and runs its countdown
 * in the tick, where a spawn needs both an expired countdown and `panggil`.
 */
#include "obstacles/panggilterowongan.hpp"

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void panggilterowongan::describe(TypeBuilder<panggilterowongan>& type) {
    type.field("obstacle", &panggilterowongan::obstacle)
        .state("timeBtwSpawn", &panggilterowongan::timeBtwSpawn)
        .field("startTimeBtwSpawn", &panggilterowongan::startTimeBtwSpawn)
        .state("panggil", &panggilterowongan::panggil)
        .check([](const panggilterowongan& c, const ObjectShape&) {
            return spawn_rules::positiveInterval(c.startTimeBtwSpawn);
        });
}

// Overwrites a permission set before the start step, so the spawn branch in tick stays closed.
void panggilterowongan::start() { panggil = false; }

void panggilterowongan::tick() {
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        game().spawn(obstacle, object().position());
        timeBtwSpawn = startTimeBtwSpawn;
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

void panggilterowongan::BolehPanggil() { panggil = true; }

}  // namespace wr
