/*
 * Clicks move the meter and the counter, while the sweep runs by itself from game time in tick.
 * The meter's level lives in the image and is read back on each click; only the count is kept in a
 * field. The remaining actions request a scene and set the time scale.
 */
#include "menus/showcase.hpp"

#include <cmath>

#include "platform/store.hpp"
#include "platform/type_builder.hpp"
#include "platform/ui.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr {

void showcase::describe(TypeBuilder<showcase>& type) {
    type.field("clickSound", &showcase::clickSound)
        .field("meter", &showcase::meter)
        .field("counter", &showcase::counter)
        .field("sweep", &showcase::sweep)
        .field("step", &showcase::step)
        .field("sweepSeconds", &showcase::sweepSeconds)
        .state("clicks", &showcase::clicks)
        .action("Click", &showcase::Click)
        .action("Play", &showcase::Play)
        .action("Characters", &showcase::Characters);
}

void showcase::start() {
    meter.setFill(0.0f);
    counter.setText("Clicks: 0");
}

void showcase::tick() {
    // Also guards the division below; at zero or less the sweep keeps its last fill.
    if (sweepSeconds <= 0.0f) return;
    // The remainder restarts the sweep each period: at 7.5 s with a period of 3 s it is 1.5, a
    // fill of 0.5.
    const double t = std::fmod(game().time(), static_cast<double>(sweepSeconds));
    sweep.setFill(static_cast<float>(t / static_cast<double>(sweepSeconds)));
}

void showcase::Click() {
    ++clicks;
    clickSound.hide();  // shown again: plays from the start
    clickSound.show();
    const UiImage* m = meter.image();
    const float filled = m ? m->fill() : 0.0f;
    // With a step of 0.25 the fourth click fills the meter and the fifth empties it to 0 rather
    // than adding. Without an image the level counts as 0.
    meter.setFill(filled >= 1.0f ? 0.0f : filled + step);
    counter.setText("Clicks: " + numberText(clicks));
}

}  // namespace wr

namespace wr {

void showcase::Play() {
    // Stands in for the first-run scene until it exists: a fresh store gets its two hearts.
    Store& store = game().store();
    // Tests for the key itself, not its value, so a saved count, even 0, is kept.
    if (!store.find(keys::nyawakucing.name)) store.set(keys::nyawakucing, 2);
    game().loadScene(scenes::run);
    game().setTimeScale(1.0f);
}

void showcase::Characters() {
    game().loadScene(scenes::characterChange);
    game().setTimeScale(1.0f);
}

}  // namespace wr
