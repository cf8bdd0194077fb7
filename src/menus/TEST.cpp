#include "menus/TEST.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void TEST::describe(TypeBuilder<TEST>& type) { type.action("story", &TEST::story); }

void TEST::wake() {
    std::string& go = shared(game()).TEST.go;
    go = std::string(markers::dorun);
    // Absent counts as pending; "bukandorun", "" or anything else leaves the scene in place.
    if (game().store().get(keys::gas, go) == markers::dorun) game().loadScene(scenes::firstRun);
}

void TEST::story() { game().loadScene(scenes::story); }

}  // namespace wr
