/*
 * No copy of either setting is kept here: the actions flip the value the game holds, and the next
 * tick reads it back to choose the picture. A click and a key therefore reach the screen by the
 * same path.
 */
#include "menus/SettingsButtons.hpp"

#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

void SettingsButtons::describe(TypeBuilder<SettingsButtons>& type) {
    type.field("sound", &SettingsButtons::sound)
        .field("motion", &SettingsButtons::motion)
        .field("soundOn", &SettingsButtons::soundOn)
        .field("soundOff", &SettingsButtons::soundOff)
        .field("motionOn", &SettingsButtons::motionOn)
        .field("motionOff", &SettingsButtons::motionOff)
        .action("toggleSound", &SettingsButtons::toggleSound)
        .action("toggleMotion", &SettingsButtons::toggleMotion);
}

// Sets both pictures at once, so they do not wait for the first tick.
void SettingsButtons::start() { tick(); }

void SettingsButtons::tick() {
    // F8 and F7 change the same settings: the pictures follow whatever changed them.
    if (UiImage* i = sound.image()) i->picture = game().muted() ? soundOff : soundOn;
    // The sense is reversed: reduced motion true means the shake is off, so it picks motionOff.
    if (UiImage* i = motion.image()) i->picture = game().reducedMotion() ? motionOff : motionOn;
}

void SettingsButtons::toggleSound() { game().setMuted(!game().muted()); }

void SettingsButtons::toggleMotion() { game().setReducedMotion(!game().reducedMotion()); }

}  // namespace wr
