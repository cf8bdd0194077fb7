/*
 * Spawns at the object's current position when the countdown is out, and lowers the countdown by
 * the frame time on other ticks.
 */
#include "obstacles/spawntanahbenar.hpp"

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void spawntanahbenar::describe(TypeBuilder<spawntanahbenar>& type) {
    type.field("obstacle", &spawntanahbenar::obstacle)
        .state("timeBtwSpawn", &spawntanahbenar::timeBtwSpawn)
        .field("startTimeBtwSpawn", &spawntanahbenar::startTimeBtwSpawn)
        .check([](const spawntanahbenar& c, const ObjectShape&) {
            return spawn_rules::positiveInterval(c.startTimeBtwSpawn);
        });
}

void spawntanahbenar::tick() {
    if (countdownOut(timeBtwSpawn, game())) {
        game().spawn(obstacle, object().position());
        // The full interval replaces the old value, so time by which the countdown ran past 0 is
        // not carried over.
        timeBtwSpawn = startTimeBtwSpawn;
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

}  // namespace wr
