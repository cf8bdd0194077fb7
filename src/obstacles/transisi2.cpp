/*
 * Shows a linked object by countdown once a delayed task has given permission, and hides it
 * through a second task.
 */
#include "obstacles/transisi2.hpp"

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void transisi2::describe(TypeBuilder<transisi2>& type) {
    type.field("obstacle", &transisi2::obstacle)
        .state("timeBtwSpawn", &transisi2::timeBtwSpawn)
        .field("startTimeBtwSpawn", &transisi2::startTimeBtwSpawn)
        .field("panggilawal", &transisi2::panggilawal)
        .state("panggil", &transisi2::panggil)
        .check(
            [](const transisi2& c, const ObjectShape&) { return spawn_rules::positiveInterval(c.startTimeBtwSpawn); });
}

void transisi2::start() { panggil = false; }

void transisi2::tick() {
    startIdempotentTask<&transisi2::BolehPanggil>(panggilawal);
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        obstacle.show();
        timeBtwSpawn = startTimeBtwSpawn;
        startTask<&transisi2::nonaktiftranseseh>(kShownSeconds);
    } else {
        // The countdown also falls while permission is pending, so the first show needs no further
        // interval: with `panggilawal` 5 and an interval of 10, shows come at about 5, 15 and 25
        // s.
        timeBtwSpawn -= game().frameTime();
    }
}

void transisi2::BolehPanggil() { panggil = true; }

void transisi2::nonaktiftranseseh() { obstacle.hide(); }

}  // namespace wr
