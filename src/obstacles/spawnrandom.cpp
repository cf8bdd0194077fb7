#include "obstacles/spawnrandom.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void spawnrandom::describe(TypeBuilder<spawnrandom>& type) {
    type.state("timeBtwSpawn", &spawnrandom::timeBtwSpawn)
        .field("startTimeBtwSpawn", &spawnrandom::startTimeBtwSpawn)
        .field("panggilawal", &spawnrandom::panggilawal)
        .state("panggil", &spawnrandom::panggil)
        .field("objects", &spawnrandom::objects)
        .check([](const spawnrandom& c, const ObjectShape&) -> std::string {
            // The draw needs something to pick from.
            if (c.objects.empty()) return "field \"objects\": must hold at least one template";
            return spawn_rules::positiveInterval(c.startTimeBtwSpawn);
        });
}

void spawnrandom::start() { startTask<&spawnrandom::BolehPanggil>(panggilawal); }

void spawnrandom::tick() {
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        // Scene data always gives at least one entry (see the check above); an empty list,
        // should one be set later, spawns nothing rather than reading past its end.
        const auto pick = static_cast<std::size_t>(game().randomInt(static_cast<std::int32_t>(objects.size())));
        game().spawn(pick < objects.size() ? objects[pick] : Template{}, object().position());
        timeBtwSpawn = startTimeBtwSpawn;
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

void spawnrandom::BolehPanggil() { panggil = true; }

}  // namespace wr
