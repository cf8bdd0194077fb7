/*
 * The choice travels to the run as two shared flags, kirim and kirim2: true and false mean
 * character 1, both false character 2, false and true character 3. The covers are handled apart
 * from this, from the saved purchases.
 */
#include "menus/buatngetest.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void buatngetest::describe(TypeBuilder<buatngetest>& type) {
    type.field("lanjut2", &buatngetest::lanjut2)
        .field("lanjut3", &buatngetest::lanjut3)
        .action("karakter1", &buatngetest::karakter1)
        .action("karakter2", &buatngetest::karakter2)
        .action("karakter3", &buatngetest::karakter3);
}

// Entering the scene puts the choice back to character 1, whatever was chosen before.
void buatngetest::start() {
    shared(game()).buatngetest.kirim = true;
    shared(game()).buatngetest.kirim2 = false;
}

void buatngetest::tick() {
    Store& store = game().store();
    // The shared field serves as the default when nothing is saved under the key. The cover is
    // only ever hidden here, not shown again.
    if (store.get(keys::beli2, shared(game()).dibelishop.dibeli2) == markers::dorun2) lanjut2.hide();
    if (store.get(keys::beli3, shared(game()).dibelishop.dibeli3) == markers::dorun3) lanjut3.hide();
}

void buatngetest::karakter1() {
    game().loadScene(scenes::run);
    shared(game()).buatngetest.kirim = true;
    shared(game()).buatngetest.kirim2 = false;
}

// Both flags are written each time, since a kirim2 left true by character 3 would otherwise still
// select it.
void buatngetest::karakter2() {
    game().loadScene(scenes::run);
    shared(game()).buatngetest.kirim = false;
    shared(game()).buatngetest.kirim2 = false;
}

void buatngetest::karakter3() {
    game().loadScene(scenes::run);
    shared(game()).buatngetest.kirim = false;
    shared(game()).buatngetest.kirim2 = true;
}

}  // namespace wr
