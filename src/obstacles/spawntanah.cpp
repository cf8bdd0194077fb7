/*
 * Spawns ground when the countdown is out and a delayed task has given permission, then reloads
 * the countdown and shortens the interval.
 */
#include "obstacles/spawntanah.hpp"

#include <string>

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void spawntanah::describe(TypeBuilder<spawntanah>& type) {
    type.field("obstacle", &spawntanah::obstacle)
        .state("timeBtwSpawn", &spawntanah::timeBtwSpawn)
        .field("startTimeBtwSpawn", &spawntanah::startTimeBtwSpawn)
        .field("decreaseTime", &spawntanah::decreaseTime)
        .field("mintime", &spawntanah::mintime)
        .field("panggilawal", &spawntanah::panggilawal)
        .state("panggil", &spawntanah::panggil)
        .check([](const spawntanah& c, const ObjectShape&) {
            std::string problem = spawn_rules::positiveInterval(c.startTimeBtwSpawn);
            return problem.empty() ? spawn_rules::stepBelowFloor(c.decreaseTime, c.mintime) : problem;
        });
}

void spawntanah::tick() {
    startIdempotentTask<&spawntanah::BolehPanggil>(panggilawal);
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        game().spawn(obstacle, object().position());
        timeBtwSpawn = startTimeBtwSpawn;
        // Comes after the load above, so the shorter interval counts from the next spawn on. With
        // an interval of 1.5, `decreaseTime` 0.5 and `mintime` 0.65, the values loaded are 1.5,
        // 1.0 and 0.5, and 0.5 then stays.
        if (startTimeBtwSpawn > mintime) startTimeBtwSpawn -= decreaseTime;
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

void spawntanah::BolehPanggil() { panggil = true; }

}  // namespace wr
