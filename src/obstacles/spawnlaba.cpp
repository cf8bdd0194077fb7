#include "obstacles/spawnlaba.hpp"

#include <string>

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void spawnlaba::describe(TypeBuilder<spawnlaba>& type) {
    type.field("obstacle", &spawnlaba::obstacle)
        .state("timeBtwSpawn", &spawnlaba::timeBtwSpawn)
        .field("startTimeBtwSpawn", &spawnlaba::startTimeBtwSpawn)
        .field("decreaseTime", &spawnlaba::decreaseTime)
        .field("mintime", &spawnlaba::mintime)
        .field("panggilawal", &spawnlaba::panggilawal)
        .state("panggil", &spawnlaba::panggil)
        .state("targetPos", &spawnlaba::targetPos)
        .check([](const spawnlaba& c, const ObjectShape&) {
            std::string problem = spawn_rules::positiveInterval(c.startTimeBtwSpawn);
            return problem.empty() ? spawn_rules::stepBelowFloor(c.decreaseTime, c.mintime) : problem;
        });
}

void spawnlaba::start() {
    const Vec3 p = object().position();
    targetPos = {p.x, p.y + 0.06f};
}

void spawnlaba::tick() {
    // A new permission task on every tick; once one has run, the later ones change nothing.
    startIdempotentTask<&spawnlaba::BolehPanggil>(panggilawal);
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        game().spawn(obstacle, {targetPos.x, targetPos.y, 0.0f});
        timeBtwSpawn = startTimeBtwSpawn;
        if (startTimeBtwSpawn > mintime) startTimeBtwSpawn -= decreaseTime;
    } else {
        // Also while the countdown is already out but the permission is not yet given: it
        // keeps falling, so the first spawn comes at once when the permission arrives.
        timeBtwSpawn -= game().frameTime();
    }
}

void spawnlaba::BolehPanggil() { panggil = true; }

}  // namespace wr
