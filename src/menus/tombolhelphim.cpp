#include "menus/tombolhelphim.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void tombolhelphim::describe(TypeBuilder<tombolhelphim>& type) {
    type.action("gantiscene", &tombolhelphim::gantiscene).action("gantiscene2", &tombolhelphim::gantiscene2);
}

void tombolhelphim::start() {
    shared(game()).buatngetest.kirim = true;
    shared(game()).buatngetest.kirim2 = false;
    // From here on the main menu no longer redirects to the first-run scene.
    shared(game()).TEST.go = std::string(markers::bukandorun);
    game().store().set(keys::gas, shared(game()).TEST.go);
}

void tombolhelphim::gantiscene() {
    game().loadScene(scenes::run);
    game().setTimeScale(1.0f);
}

void tombolhelphim::gantiscene2() {
    game().loadScene(scenes::mainMenu);
    game().setTimeScale(1.0f);
}

}  // namespace wr
