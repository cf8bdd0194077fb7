/*
 * Counts down in game time and, once the countdown is at or below zero with no hearts left, spawns
 * a template and freezes game time. While hearts remain the countdown runs on below zero, so a
 * loss is met in the first tick that sees it with the countdown spent.
 */
#include "run/ScoreMenu.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void ScoreMenu::describe(TypeBuilder<ScoreMenu>& type) {
    type.field("obstacle", &ScoreMenu::obstacle)
        .field("efek", &ScoreMenu::efek)
        .field("efek2", &ScoreMenu::efek2)
        .state("timeBtwSpawn", &ScoreMenu::timeBtwSpawn)
        .field("startTimeBtwSpawn", &ScoreMenu::startTimeBtwSpawn);
}

void ScoreMenu::tick() {
    if (timeBtwSpawn <= 0.0f && shared(game()).nyawa.health <= 0) {
        game().spawn(obstacle, object().position());
        timeBtwSpawn = startTimeBtwSpawn;
        game().setTimeScale(0.0f);
        efek.hide();
        efek2.hide();
    } else {
        timeBtwSpawn -= game().frameTime();
    }
}

}  // namespace wr
