/*
 * Switches a linked object on by countdown and off by a task started with each show.
 */
#include "obstacles/transisi.hpp"

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void transisi::describe(TypeBuilder<transisi>& type) {
    type.field("obstacle", &transisi::obstacle)
        .state("timeBtwSpawn", &transisi::timeBtwSpawn)
        .field("startTimeBtwSpawn", &transisi::startTimeBtwSpawn)
        .check(
            [](const transisi& c, const ObjectShape&) { return spawn_rules::positiveInterval(c.startTimeBtwSpawn); });
}

void transisi::tick() {
    if (countdownOut(timeBtwSpawn, game())) {
        obstacle.show();
        timeBtwSpawn = startTimeBtwSpawn;
        // With an interval of 2, shows at 0 and 2 s start hides at 3 and 5 s, so the second show
        // lasts about 1 s.
        startTask<&transisi::nonaktiftranseseh>(kShownSeconds);
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

void transisi::nonaktiftranseseh() { obstacle.hide(); }

}  // namespace wr
