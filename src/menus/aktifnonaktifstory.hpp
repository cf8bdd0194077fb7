#pragma once
// The story scene's picture sequence: illustrations and captions shown and hidden on a fixed
// 23-second timeline of game time, then the button that leads on.
//
// The start step sets the first picture and starts the six steps of the timeline together,
// each waiting its own time from that moment (4, 5, 8, 11, 17 and 23 s). Steps that fall due
// in the same frame run in the order of their times (the task queue orders by due time), so
// the display is always what the steps give applied in time order. Leaving the scene ends
// the steps still pending; entering it again starts over.
//
// The menu button is shown when the saved "storytombolmenuawal" is 1 (a run has started at
// least once), hidden when it is 0, and left as the scene has it for any other value.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class aktifnonaktifstory : public Component {
public:
    Object aset1;  // illustrations 1 to 6
    Object aset2;
    Object aset3;
    Object aset4;
    Object aset5;
    Object aset6;
    Object aset4koma2;  // second panel of illustration 4
    Object monster;     // the monster illustration
    Object teks1;       // captions 1 to 4
    Object teks2;
    Object teks3;
    Object teks4;
    Object tombol;      // shown at the end of the story
    Object tombolmenu;  // the way back to the main menu

    static constexpr std::string_view typeName = "aktifnonaktifstory";
    static void describe(TypeBuilder<aktifnonaktifstory>& type);

    void start() override;

    // The timeline's steps, run as delayed tasks.
    void scene1setengah();  // 4 s
    void scene2();          // 5 s
    void scene3();          // 8 s
    void scene4();          // 11 s
    void scene5();          // 17 s
    void scene6();          // 23 s
};

}  // namespace wr
