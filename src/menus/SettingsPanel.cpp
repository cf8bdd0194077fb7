/*
 * Drives a panel with a question nested on it. The actions write straight to the game's settings
 * and redraw nothing themselves; tick calls show(), which reads every value back into the labels
 * and pictures. Opening and closing go through open() and close(), because these also switch the
 * buttons underneath, so other code here that dismisses the panel calls close() rather than hiding
 * it directly.
 */
#include "menus/SettingsPanel.hpp"

#include <algorithm>

#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& type) {
    type.field("panel", &SettingsPanel::panel)
        .field("confirm", &SettingsPanel::confirm)
        .field("music", &SettingsPanel::music)
        .field("effects", &SettingsPanel::effects)
        .field("vibration", &SettingsPanel::vibration)
        .field("contrast", &SettingsPanel::contrast)
        .field("keys", &SettingsPanel::keys)
        .field("under", &SettingsPanel::under)
        .field("vibrationOn", &SettingsPanel::vibrationOn)
        .field("vibrationOff", &SettingsPanel::vibrationOff)
        .field("contrastOn", &SettingsPanel::contrastOn)
        .field("contrastOff", &SettingsPanel::contrastOff)
        .action("open", &SettingsPanel::open)
        .action("close", &SettingsPanel::close)
        .action("musicDown", &SettingsPanel::musicDown)
        .action("musicUp", &SettingsPanel::musicUp)
        .action("effectsDown", &SettingsPanel::effectsDown)
        .action("effectsUp", &SettingsPanel::effectsUp)
        .action("toggleVibration", &SettingsPanel::toggleVibration)
        .action("toggleContrast", &SettingsPanel::toggleContrast)
        .action("openKeys", &SettingsPanel::openKeys)
        .action("askStartOver", &SettingsPanel::askStartOver)
        .action("cancelStartOver", &SettingsPanel::cancelStartOver)
        .action("startOver", &SettingsPanel::startOver);
}

// Taking 1 off before the division makes an exact ten move: 50 gives 49 / 10 * 10 = 40, while 55
// gives 50 and 5 gives 0. Zero and below give 0, and a value far above the range, such as 250,
// comes back to 100.
int SettingsPanel::stepDown(int percent) { return percent <= 0 ? 0 : std::min((percent - 1) / 10 * 10, 100); }

// The division drops the units before the step is added: 55 gives (5 + 1) * 10 = 60 and 50 also
// gives 60. At 100 the sum is 110 and is cut back to 100; a negative value goes to 0 first, not to
// 10.
int SettingsPanel::stepUp(int percent) { return percent < 0 ? 0 : std::min((percent / 10 + 1) * 10, 100); }

void SettingsPanel::start() {
    // Keys of their own are the keys panel's, where the menu has one.
    if (!game().findNamed(keysPanelName)) keys.hide();
    show();
}

void SettingsPanel::tick() {
    // The panel's own state is tested first, so Escape does nothing here while it is closed. One
    // press takes one layer: with the question up, the panel stays until the next press.
    if (panel.activeSelf() && game().keyPressed(Key::Escape)) {
        if (confirm.activeSelf()) {
            cancelStartOver();
        } else {
            close();
        }
    }
    // Runs while the panel is hidden too, so its values are already current when it opens.
    show();
}

// F8, F7 and the browser's keys change the same settings: what the panel shows follows.
void SettingsPanel::show() {
    const auto percent = [](int v) { return std::to_string(v) + "%"; };
    // An object without a label or an image is passed over, so a scene may leave one out.
    if (UiLabel* l = music.label()) l->text = percent(game().musicVolume());
    if (UiLabel* l = effects.label()) l->text = percent(game().effectsVolume());
    if (UiImage* i = vibration.image()) i->picture = game().vibration() ? vibrationOn : vibrationOff;
    if (UiImage* i = contrast.image()) i->picture = game().highContrast() ? contrastOn : contrastOff;
}

// Changes only whether the buttons answer; they stay visible. Objects in the list without a button
// are skipped.
void SettingsPanel::letUnder(bool answer) {
    for (const Object& o : under) {
        if (UiButton* b = o.button()) b->interactable = answer;
    }
}

// The question is hidden before the panel shows, so a panel opened again never starts with it up.
void SettingsPanel::open() {
    confirm.hide();
    panel.show();
    letUnder(false);
    show();
}

// Switches every listed button on, whatever it was before open().
void SettingsPanel::close() {
    confirm.hide();
    panel.hide();
    letUnder(true);
}

void SettingsPanel::musicDown() { game().setMusicVolume(stepDown(game().musicVolume())); }
void SettingsPanel::musicUp() { game().setMusicVolume(stepUp(game().musicVolume())); }
void SettingsPanel::effectsDown() { game().setEffectsVolume(stepDown(game().effectsVolume())); }
void SettingsPanel::effectsUp() { game().setEffectsVolume(stepUp(game().effectsVolume())); }
void SettingsPanel::toggleVibration() { game().setVibration(!game().vibration()); }
void SettingsPanel::toggleContrast() { game().setHighContrast(!game().highContrast()); }

void SettingsPanel::openKeys() {
    const Object keysPanel = game().findNamed(keysPanelName);
    // Looked up before anything closes: with no keys panel in the scene, this one stays open.
    if (!keysPanel) return;
    close();
    keysPanel.show();
}

void SettingsPanel::askStartOver() { confirm.show(); }

void SettingsPanel::cancelStartOver() { confirm.hide(); }

// Closing first takes the question away and gives the buttons underneath their keys back before
// the game is asked to start over.
void SettingsPanel::startOver() {
    close();
    game().startOver();
}

}  // namespace wr
