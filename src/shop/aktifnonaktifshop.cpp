/*
 * Switches the character shop between three pages and matches the buy controls to what is owned.
 * satu, dua and tiga each call page for the pictures and then set the controls, dua and tiga by a
 * marker read from the store. The shared dibelishop fields serve as the fallback when no marker is
 * saved; dibelishop fills them at its start and on a purchase. tick only resets markers and does
 * not redraw the page.
 */
#include "shop/aktifnonaktifshop.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void aktifnonaktifshop::describe(TypeBuilder<aktifnonaktifshop>& type) {
    type.field("player", &aktifnonaktifshop::player)
        .field("player2", &aktifnonaktifshop::player2)
        .field("karakkter1", &aktifnonaktifshop::karakkter1)
        .field("karakkter2", &aktifnonaktifshop::karakkter2)
        .field("karakkter3", &aktifnonaktifshop::karakkter3)
        .field("teks1", &aktifnonaktifshop::teks1)
        .field("teks2", &aktifnonaktifshop::teks2)
        .field("teks3", &aktifnonaktifshop::teks3)
        .field("skill1", &aktifnonaktifshop::skill1)
        .field("skill2", &aktifnonaktifshop::skill2)
        .field("skill3", &aktifnonaktifshop::skill3)
        .field("tombolbeli", &aktifnonaktifshop::tombolbeli)
        .field("tombolbeli2", &aktifnonaktifshop::tombolbeli2)
        .field("tombolbeli3", &aktifnonaktifshop::tombolbeli3)
        .action("satu", &aktifnonaktifshop::satu)
        .action("dua", &aktifnonaktifshop::dua)
        .action("tiga", &aktifnonaktifshop::tiga);
}

void aktifnonaktifshop::start() { satu(); }

void aktifnonaktifshop::tick() {
    Store& store = game().store();
    auto& d = shared(game()).dibelishop;
    if (game().keyPressed(Key::F)) {
        // Field and store are set together so that the fallback and the saved marker agree. The
        // buy controls are left alone here; tiga reads the marker when it next runs.
        d.dibeli3 = std::string(markers::bukandorun3);
        store.set(keys::beli3, d.dibeli3);
    }
    if (game().keyPressed(Key::G)) {
        d.dibeli2 = std::string(markers::bukandorun2);
        store.set(keys::beli2, d.dibeli2);
    }
}

// Exactly one of the three groups is active for `which` 1 to 3. The buy controls are left to the
// caller, since they depend on the markers.
void aktifnonaktifshop::page(int which) {
    player.show();
    player2.show();
    karakkter1.setActive(which == 1);
    karakkter2.setActive(which == 2);
    karakkter3.setActive(which == 3);
    teks1.setActive(which == 1);
    teks2.setActive(which == 2);
    teks3.setActive(which == 3);
    skill1.setActive(which == 1);
    skill2.setActive(which == 2);
    skill3.setActive(which == 3);
}

// Character 1 is owned from the start: no buy control. The character controls keep their state.
void aktifnonaktifshop::satu() {
    page(1);
    tombolbeli.hide();
}

// A marker that is neither word leaves the buy controls as they are.
void aktifnonaktifshop::dua() {
    page(2);
    // The saved marker wins over the field. With nothing saved and the field at bukandorun2, both
    // buy controls are shown.
    const std::string marker = game().store().get(keys::beli2, shared(game()).dibelishop.dibeli2);
    if (marker == markers::dorun2) {
        tombolbeli.hide();
        tombolbeli2.hide();
    }
    if (marker == markers::bukandorun2) {
        tombolbeli.show();
        tombolbeli2.show();
    }
}

void aktifnonaktifshop::tiga() {
    page(3);
    // Works as dua does, with character 3's marker and control. tombolbeli is shared, so it has to
    // be set again on a change of page.
    const std::string marker = game().store().get(keys::beli3, shared(game()).dibelishop.dibeli3);
    if (marker == markers::dorun3) {
        tombolbeli.hide();
        tombolbeli3.hide();
    }
    if (marker == markers::bukandorun3) {
        tombolbeli.show();
        tombolbeli3.show();
    }
}

}  // namespace wr
