/*
 * The start step lays out the first picture and queues every later change; there is no tick. The
 * steps share nothing but the objects they show and hide, and each one builds on what the earlier
 * ones left, so moving a time or dropping a call can leave an old picture or caption up.
 */
#include "menus/aktifnonaktifstory.hpp"

#include <cstdint>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/save_keys.hpp"

namespace wr {

void aktifnonaktifstory::describe(TypeBuilder<aktifnonaktifstory>& type) {
    type.field("aset1", &aktifnonaktifstory::aset1)
        .field("aset2", &aktifnonaktifstory::aset2)
        .field("aset3", &aktifnonaktifstory::aset3)
        .field("aset4", &aktifnonaktifstory::aset4)
        .field("aset5", &aktifnonaktifstory::aset5)
        .field("aset6", &aktifnonaktifstory::aset6)
        .field("aset4koma2", &aktifnonaktifstory::aset4koma2)
        .field("monster", &aktifnonaktifstory::monster)
        .field("teks1", &aktifnonaktifstory::teks1)
        .field("teks2", &aktifnonaktifstory::teks2)
        .field("teks3", &aktifnonaktifstory::teks3)
        .field("teks4", &aktifnonaktifstory::teks4)
        .field("tombol", &aktifnonaktifstory::tombol)
        .field("tombolmenu", &aktifnonaktifstory::tombolmenu);
}

void aktifnonaktifstory::start() {
    // The first picture; aset4koma2 and monster keep their scene state until 8 s.
    aset1.show();
    aset2.hide();
    aset3.hide();
    aset4.show();
    aset5.show();
    aset6.hide();
    teks1.show();
    teks2.hide();
    teks3.hide();
    teks4.hide();
    tombol.hide();

    // Each delay counts from this moment, not from the step before: scene3 at 8 s comes 3 s after
    // scene2 at 5 s. To lengthen one picture, all later times must move too.
    startTask<&aktifnonaktifstory::scene1setengah>(4.0f);
    startTask<&aktifnonaktifstory::scene2>(5.0f);
    startTask<&aktifnonaktifstory::scene3>(8.0f);
    startTask<&aktifnonaktifstory::scene4>(11.0f);
    startTask<&aktifnonaktifstory::scene5>(17.0f);
    startTask<&aktifnonaktifstory::scene6>(23.0f);

    // A missing key reads as 0, so the menu button is hidden then.
    const std::int32_t menu = game().store().get(keys::storytombolmenuawal, 0);
    if (menu == 1) {
        tombolmenu.show();
    } else if (menu == 0) {
        tombolmenu.hide();
    }
}

// Swaps the small parts and the caption one second before scene2 changes the main picture.
void aktifnonaktifstory::scene1setengah() {
    aset5.hide();
    aset6.show();
    teks1.hide();
    teks2.show();
    teks3.hide();
}

// Leaves aset6 and teks2 alone, so both stay up from 4 s until scene3 hides them at 8 s.
void aktifnonaktifstory::scene2() {
    aset1.hide();
    aset2.show();
    aset3.hide();
    aset4.show();
}

// No caption is left after this step; the next one comes with scene4, 3 s later.
void aktifnonaktifstory::scene3() {
    aset1.hide();
    aset2.show();
    aset3.hide();
    aset4.hide();
    aset4koma2.show();
    aset5.hide();
    aset6.hide();
    monster.show();
    teks1.hide();
    teks2.hide();
    teks3.hide();
}

// Brings back aset4, which scene3 had hidden, and removes the two objects that step added.
void aktifnonaktifstory::scene4() {
    aset1.hide();
    aset2.hide();
    aset3.show();
    aset4.show();
    aset4koma2.hide();
    aset5.hide();
    aset6.hide();
    monster.hide();
    teks1.hide();
    teks2.hide();
    teks3.show();
}

// Only the caption changes; aset3 and aset4 stay from scene4 to the end.
void aktifnonaktifstory::scene5() {
    teks3.hide();
    teks4.show();
}

void aktifnonaktifstory::scene6() { tombol.show(); }

}  // namespace wr
