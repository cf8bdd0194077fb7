#include "menus/tombolbalik.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/scenes.hpp"

namespace wr {

void tombolbalik::describe(TypeBuilder<tombolbalik>& type) {
    type.action("gantiscene0", &tombolbalik::gantiscene0)
        .action("prashop", &tombolbalik::prashop)
        .action("gantishopheart", &tombolbalik::gantishopheart)
        .action("info", &tombolbalik::info);
}

// The request takes effect after this frame, so the new scene wakes at time scale 1.
void tombolbalik::gantiscene0() {
    game().loadScene(scenes::mainMenu);
    game().setTimeScale(1.0f);
}

void tombolbalik::prashop() {
    game().loadScene(scenes::shopHub);
    game().setTimeScale(1.0f);
}

void tombolbalik::gantishopheart() {
    game().loadScene(scenes::heartShop);
    game().setTimeScale(1.0f);
}

void tombolbalik::info() {
    game().loadScene(scenes::info);
    game().setTimeScale(1.0f);
}

}  // namespace wr
