#pragma once
// The skill bar of the run: offers the chosen character's skill button, locks it for the
// skill's time once fired, fills the cooldown overlays, shows the countdown labels and the
// skill bar's own skill objects for a while, opens the tutorial panel at the start of a
// pending-tutorial run, and hides the run's controls once the run is lost.
//
// The frame rules run in a fixed order and later ones may undo earlier ones in the same frame
// (a paused or ended run hides the skill buttons, the character rules show the chosen one
// again): what counts is the state at the end of the tick. The delayed tasks only show, hide
// and clear what they name; they look at nothing, so a re-enable task shows its button even
// after the run has ended.

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class aktifnonaktif : public Component {
public:
    Object nonaktifbutton;             // shown while running, hidden while paused and at the end
    Object nonaktifbutton2;            // skill-1 button (character 1)
    Object nonaktifbutton3;            // hidden only at the end of the run
    Object nonaktifbutton4;            // hidden only at the end of the run
    Object nonaktifbutton5;            // skill-2 button (character 2)
    Object nonaktifbutton6;            // skill-3 button (character 3)
    Object gambartulangikan;           // fish-bone picture
    Object penghancur;                 // skill 2's destroyer, shown for 3 s
    Object imun;                       // skill 1's immune-state object, shown for 1.4 s
    Object tekswaktu;                  // countdown label of skill 1
    Object tekswaktu2;                 // countdown label of skill 2
    Object tekswaktu3;                 // countdown label of skill 3
    Object angkaikan;                  // fish number label
    Object nonaktifplayer;             // hidden at the end of the run
    Object nonaktifmair;               // hidden at the end of the run
    Object tutoriall;                  // the tutorial panel
    bool nonaktiftomboljurus = false;  // skill lock: the character rules leave the buttons alone
    Object imageCooldown;              // overlay of skill 1 (an object with a UI image)
    Object imageCooldown2;             // overlay of skill 2
    Object imageCooldown3;             // overlay of skill 3
    float cooldown = 15.0f;            // seconds for overlay 1 to fill
    float cooldown2 = 30.0f;           // overlay 2
    float cooldown3 = 20.0f;           // overlay 3
    bool isCooldown = false;           // overlay 1 is filling
    bool isCooldown2 = false;
    bool isCooldown3 = false;
    std::int32_t tutorial = 0;         // 1 once the run has ended; nothing reads it
    std::int32_t standar = 0;          // the saved tutorial value on which the panel shows (2)
    std::int32_t storytombolmenu = 0;  // 1 from the start step on

    static constexpr std::string_view typeName = "aktifnonaktif";
    static void describe(TypeBuilder<aktifnonaktif>& type);

    void start() override;
    void tick() override;

    void nonaktifjurus1();
    void nonaktifjurus2();
    void nonaktifjurus3();
    void cooldownimun();
    void cooldownbintang();
    void cooldownskeleton();
    void tekscd();
    void tekscd2();
    void tekscd3();

private:
    void aktifjurus1();
    void aktifjurus2();
    void aktifjurus3();
    void imunn();
    void penghancurr();
    void skeletonn();
    void tekscolldown();
    void tekscolldown2();
    void tekscolldown3();
};

}  // namespace wr
