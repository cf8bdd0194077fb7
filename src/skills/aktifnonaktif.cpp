/*
 * Drives the skill bar from two sides: tick sets the controls in each frame from the shared pause,
 * character and health values, while actions and their delayed tasks change objects directly. The
 * two meet in nonaktiftomboljurus: a skill action sets it so that tick leaves the skill buttons
 * alone, and the matching aktifjurus task clears it. The cooldown actions only raise a flag, and
 * tick does the filling. Lock, overlay and countdown label belong to separate actions, so a skill
 * gets all three only when each action is called.
 */
#include "skills/aktifnonaktif.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {

// One overlay's frame: grows by frame time / `seconds` and drops to rest once full. The UI
// image keeps the amount within 0..1, so a last step past full reads as exactly 1.
void fillOverlay(const Object& overlay, bool& filling, float seconds, float frameTime) {
    if (!filling) return;
    UiImage* image = overlay.image();
    // Without an image the flag stays set, so the filling goes on once there is one.
    if (!image) return;
    // With 15 seconds and a frame of 0.03 s each step adds 0.002, so the overlay is full after
    // about 500 frames.
    image->setFill(image->fill() + (1.0f / seconds) * frameTime);
    if (image->fill() >= 1.0f) {
        // Emptied here because the cooldown actions set nothing but the flag: the next filling has
        // to find the amount at 0.
        image->setFill(0.0f);
        filling = false;
    }
}

// Returns an empty text for a usable value and the message otherwise. NaN is refused as well,
// since it fails the comparison.
std::string positiveCooldown(const char* name, float seconds) {
    if (seconds > 0.0f) return "";
    return std::string("field \"") + name + "\": seconds for the overlay to fill must be greater than 0, got " +
           numberText(seconds);
}

}  // namespace

void aktifnonaktif::describe(TypeBuilder<aktifnonaktif>& type) {
    type.field("nonaktifbutton", &aktifnonaktif::nonaktifbutton)
        .field("nonaktifbutton2", &aktifnonaktif::nonaktifbutton2)
        .field("nonaktifbutton3", &aktifnonaktif::nonaktifbutton3)
        .field("nonaktifbutton4", &aktifnonaktif::nonaktifbutton4)
        .field("nonaktifbutton5", &aktifnonaktif::nonaktifbutton5)
        .field("nonaktifbutton6", &aktifnonaktif::nonaktifbutton6)
        .field("gambartulangikan", &aktifnonaktif::gambartulangikan)
        .field("penghancur", &aktifnonaktif::penghancur)
        .field("imun", &aktifnonaktif::imun)
        .field("tekswaktu", &aktifnonaktif::tekswaktu)
        .field("tekswaktu2", &aktifnonaktif::tekswaktu2)
        .field("tekswaktu3", &aktifnonaktif::tekswaktu3)
        .field("angkaikan", &aktifnonaktif::angkaikan)
        .field("nonaktifplayer", &aktifnonaktif::nonaktifplayer)
        .field("nonaktifmair", &aktifnonaktif::nonaktifmair)
        .field("tutoriall", &aktifnonaktif::tutoriall)
        .state("nonaktiftomboljurus", &aktifnonaktif::nonaktiftomboljurus)
        .field("imageCooldown", &aktifnonaktif::imageCooldown)
        .field("imageCooldown2", &aktifnonaktif::imageCooldown2)
        .field("imageCooldown3", &aktifnonaktif::imageCooldown3)
        .field("cooldown", &aktifnonaktif::cooldown)
        .field("cooldown2", &aktifnonaktif::cooldown2)
        .field("cooldown3", &aktifnonaktif::cooldown3)
        .state("isCooldown", &aktifnonaktif::isCooldown)
        .state("isCooldown2", &aktifnonaktif::isCooldown2)
        .state("isCooldown3", &aktifnonaktif::isCooldown3)
        .state("tutorial", &aktifnonaktif::tutorial)
        .state("standar", &aktifnonaktif::standar)
        .state("storytombolmenu", &aktifnonaktif::storytombolmenu)
        .action("nonaktifjurus1", &aktifnonaktif::nonaktifjurus1)
        .action("nonaktifjurus2", &aktifnonaktif::nonaktifjurus2)
        .action("nonaktifjurus3", &aktifnonaktif::nonaktifjurus3)
        .action("cooldownimun", &aktifnonaktif::cooldownimun)
        .action("cooldownbintang", &aktifnonaktif::cooldownbintang)
        .action("cooldownskeleton", &aktifnonaktif::cooldownskeleton)
        .action("tekscd", &aktifnonaktif::tekscd)
        .action("tekscd2", &aktifnonaktif::tekscd2)
        .action("tekscd3", &aktifnonaktif::tekscd3)
        // An overlay of 0 s would divide by zero and leave its fill amount undefined.
        .check([](const aktifnonaktif& c, const ObjectShape&) -> std::string {
            for (const std::string& fault :
                 {positiveCooldown("cooldown", c.cooldown), positiveCooldown("cooldown2", c.cooldown2),
                  positiveCooldown("cooldown3", c.cooldown3)}) {
                // Only the first bad cooldown is reported; the next one shows up once that is
                // corrected.
                if (!fault.empty()) return fault;
            }
            return "";
        });
}

void aktifnonaktif::start() {
    standar = 2;
    isCooldown = false;
    isCooldown2 = false;
    game().setTimeScale(1.0f);
    // The first run after the first-run scene stands still behind the tutorial panel until
    // the panel's close action lets it go.
    if (game().store().get(keys::nonaktiftutorial, 0) == standar) {
        tutoriall.show();
        game().setTimeScale(0.0f);
    } else {
        // A missing key reads as 0, which differs from 2, so a store without the key opens no
        // panel.
        tutoriall.hide();
        game().setTimeScale(1.0f);
    }
    storytombolmenu = 1;
    game().store().set(keys::storytombolmenuawal, 1);
}

// The pause rules come first, then the end of the run, then the character rules, then the
// overlays. In a paused frame with character 1 chosen, nonaktifbutton2 is hidden and then shown
// again by the character rule; with the lock set that rule is skipped and the button stays hidden.
void aktifnonaktif::tick() {
    const bool running = shared(game()).pause.ispause;  // true while not paused
    const bool kirim = shared(game()).buatngetest.kirim;
    const bool kirim2 = shared(game()).buatngetest.kirim2;
    const bool locked = nonaktiftomboljurus;

    if (running) nonaktifbutton.show();
    if (running && kirim && !locked) {
        nonaktifbutton2.show();
        nonaktifbutton5.hide();
    }
    // Looks at kirim alone, so with kirim false and kirim2 true it shows nonaktifbutton5 for
    // character 3, and the last character rule hides it again in the same tick.
    if (running && !kirim && !locked) {
        nonaktifbutton2.hide();
        nonaktifbutton5.show();
    }
    if (!running) {
        nonaktifbutton.hide();
        nonaktifbutton2.hide();
        nonaktifbutton5.hide();
        nonaktifbutton6.hide();
    }
    // Holds in each frame while health is 0 or less, so the hiding and the store write are
    // repeated, which also covers objects shown again by a task in between.
    if (shared(game()).nyawa.health <= 0) {
        for (const Object& o : {nonaktifbutton, nonaktifbutton2, nonaktifbutton3, nonaktifbutton4, nonaktifbutton5,
                                nonaktifbutton6, nonaktifplayer, nonaktifmair, gambartulangikan}) {
            o.hide();
        }
        // The isCooldown flags are left as they are, so an overlay still filling gets one step
        // above 0 further down in the same tick.
        imageCooldown.setFill(0.0f);
        imageCooldown2.setFill(0.0f);
        imageCooldown3.setFill(0.0f);
        tekswaktu.hide();
        tekswaktu2.hide();
        tekswaktu3.hide();
        angkaikan.hide();
        tutorial = 1;
        game().store().set(keys::nonaktiftutorial, 1);  // no tutorial in the next run
    }
    // The character rules look neither at the pause nor at the end of the run.
    if (kirim && !kirim2 && !locked) {
        nonaktifbutton2.show();
        nonaktifbutton5.hide();
        nonaktifbutton6.hide();
    }
    if (!kirim && !kirim2 && !locked) {
        nonaktifbutton2.hide();
        nonaktifbutton5.show();
        nonaktifbutton6.hide();
    }
    // kirim2 decides alone: character 3 is taken whatever kirim says, which is why the two rules
    // above require it to be false.
    if (kirim2 && !locked) {
        nonaktifbutton2.hide();
        nonaktifbutton5.hide();
        nonaktifbutton6.show();
    }

    const float dt = game().frameTime();
    fillOverlay(imageCooldown, isCooldown, cooldown, dt);
    fillOverlay(imageCooldown2, isCooldown2, cooldown2, dt);
    fillOverlay(imageCooldown3, isCooldown3, cooldown3, dt);
}

// Hides the button and sets the lock in the same call; without the lock the next tick would show
// the button again. The 15 s is a number of its own: changing the cooldown field alters the
// overlay's pace but neither this lock nor the label time in tekscd.
void aktifnonaktif::nonaktifjurus1() {
    nonaktifbutton2.hide();
    startTask<&aktifnonaktif::aktifjurus1>(15.0f);
    nonaktiftomboljurus = true;
    imun.show();
    startTask<&aktifnonaktif::imunn>(1.4f);
}

void aktifnonaktif::nonaktifjurus2() {
    nonaktifbutton5.hide();
    startTask<&aktifnonaktif::aktifjurus2>(30.0f);
    // One lock serves all three skills, so while it is set tick changes none of their buttons for
    // a change of character.
    nonaktiftomboljurus = true;
    penghancur.show();
    startTask<&aktifnonaktif::penghancurr>(3.0f);
}

// Works like the other two skills with a 20 s lock, but shows no object itself.
void aktifnonaktif::nonaktifjurus3() {
    nonaktifbutton6.hide();
    startTask<&aktifnonaktif::aktifjurus3>(20.0f);
    nonaktiftomboljurus = true;
    startTask<&aktifnonaktif::skeletonn>(1.4f);
}

// Calling a cooldown action while its overlay is already filling changes nothing: the amount is
// kept and the flag is already true.
void aktifnonaktif::cooldownimun() { isCooldown = true; }
void aktifnonaktif::cooldownbintang() { isCooldown2 = true; }
void aktifnonaktif::cooldownskeleton() { isCooldown3 = true; }

// Shows the label for as long as skill 1 is locked. The number on it is not set here; this only
// controls whether the label is visible.
void aktifnonaktif::tekscd() {
    tekswaktu.show();
    startTask<&aktifnonaktif::tekscolldown>(15.0f);
}

void aktifnonaktif::tekscd2() {
    tekswaktu2.show();
    startTask<&aktifnonaktif::tekscolldown2>(30.0f);
}

void aktifnonaktif::tekscd3() {
    tekswaktu3.show();
    startTask<&aktifnonaktif::tekscolldown3>(20.0f);
}

// Gives the button back and releases the lock together. From the next tick on the character rules
// choose the button again, so one shown here for a character no longer chosen is replaced.
void aktifnonaktif::aktifjurus1() {
    nonaktifbutton2.show();
    nonaktiftomboljurus = false;
}

void aktifnonaktif::aktifjurus2() {
    nonaktifbutton5.show();
    nonaktiftomboljurus = false;
}

void aktifnonaktif::aktifjurus3() {
    nonaktifbutton6.show();
    nonaktiftomboljurus = false;
}

// Ends the short display of the skill's object, long before the lock ends: 1.4 s against 15 s.
void aktifnonaktif::imunn() { imun.hide(); }
void aktifnonaktif::penghancurr() { penghancur.hide(); }
// Skill 3 has no object of its own here; its task hides skill 1's.
void aktifnonaktif::skeletonn() { imun.hide(); }

void aktifnonaktif::tekscolldown() { tekswaktu.hide(); }
void aktifnonaktif::tekscolldown2() { tekswaktu2.hide(); }
void aktifnonaktif::tekscolldown3() { tekswaktu3.hide(); }

}  // namespace wr
