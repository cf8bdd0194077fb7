#include "menus/story_exit.hpp"

#include <string>

#include "engine/runtime/component.hpp"
#include "engine/save/store.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void markStoryShown(const Game& game) {
    shared(game).buatngetest.kirim = true;
    shared(game).buatngetest.kirim2 = false;
    // From here on the main menu no longer redirects to the first-run scene.
    shared(game).TEST.go = std::string(markers::bukandorun);
    game.store().set(keys::gas, shared(game).TEST.go);
}

void leaveStoryForRun(const Game& game) {
    game.loadScene(scenes::run);
    game.setTimeScale(1.0f);
}

}  // namespace wr
