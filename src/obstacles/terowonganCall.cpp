/*
 * Runs the permission task, the spawn countdown and the task that ends the sound, all from the
 * tick.
 */
#include "obstacles/terowonganCall.hpp"

#include "obstacles/countdown.hpp"
#include "obstacles/spawn_rules.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void terowonganCall::describe(TypeBuilder<terowonganCall>& type) {
    type.field("obstacle", &terowonganCall::obstacle)
        .field("audio", &terowonganCall::audio)
        .state("timeBtwSpawn", &terowonganCall::timeBtwSpawn)
        .field("startTimeBtwSpawn", &terowonganCall::startTimeBtwSpawn)
        .field("panggilawal", &terowonganCall::panggilawal)
        .state("panggil", &terowonganCall::panggil)
        .check([](const terowonganCall& c, const ObjectShape&) {
            return spawn_rules::positiveInterval(c.startTimeBtwSpawn);
        });
}

void terowonganCall::tick() {
    startIdempotentTask<&terowonganCall::BolehPanggil>(panggilawal);
    if (countdownOut(timeBtwSpawn, game()) && panggil) {
        game().spawn(obstacle, object().position());
        timeBtwSpawn = startTimeBtwSpawn;
        audio.show();  // already playing: changes nothing
        // Tasks of earlier spawns are not cancelled. With an interval of 40, spawns at 0 and 40 s
        // start tasks that end at 65 and 105 s, so the sound goes off at 65 s, 25 s after the
        // second spawn, and returns with the spawn at 80 s.
        startTask<&terowonganCall::offaudio>(kSoundSeconds);
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

void terowonganCall::BolehPanggil() { panggil = true; }

void terowonganCall::offaudio() { audio.hide(); }

}  // namespace wr
