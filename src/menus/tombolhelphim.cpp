/*
 * The start step already records the story as shown, before a button is pressed, so both exits
 * leave the same saved state and differ only in the scene requested.
 */
#include "menus/tombolhelphim.hpp"

#include "engine/runtime/type_builder.hpp"
#include "menus/story_exit.hpp"
#include "state/scenes.hpp"

namespace wr {

void tombolhelphim::describe(TypeBuilder<tombolhelphim>& type) {
    type.action("gantiscene", &tombolhelphim::gantiscene).action("gantiscene2", &tombolhelphim::gantiscene2);
}

void tombolhelphim::start() { markStoryShown(game()); }

void tombolhelphim::gantiscene() { leaveStoryForRun(game()); }

void tombolhelphim::gantiscene2() {
    game().loadScene(scenes::mainMenu);
    game().setTimeScale(1.0f);
}

}  // namespace wr
