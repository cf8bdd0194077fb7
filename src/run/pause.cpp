/*
 * Switches the run between going on and paused, and offers the scene changes and the character
 * choice as named actions. The shared flag ispause is true while the run goes on; tombolpause
 * reads it to choose between pausee and resume, and each of those changes the time scale, the
 * panel, the controls and the flag together. start must set the flag before the first toggle, or
 * the first press would resume instead of pausing.
 */
#include "run/pause.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void pause::describe(TypeBuilder<pause>& type) {
    type.field("pauseMenuUI", &pause::pauseMenuUI)
        .field("keMenuUI", &pause::keMenuUI)
        .field("loncatskill", &pause::loncatskill)
        .action("tombolpause", &pause::tombolpause)
        .action("pausee", &pause::pausee)
        .action("resume", &pause::resume)
        .action("kemenu", &pause::kemenu)
        .action("kemenu2", &pause::kemenu2)
        .action("masuk", &pause::masuk)
        .action("menugantikarakter", &pause::menugantikarakter)
        .action("gantikarakter1", &pause::gantikarakter1)
        .action("gantikarakter2", &pause::gantikarakter2);
}

void pause::start() {
    shared(game()).pause.ispause = true;
    shared(game()).pause.gantikarakter = true;
}

void pause::tick() {
    if (game().keyPressed(Key::Escape)) tombolpause();
    // Repeated in every tick without hearts; kemenu only shows the menu, so the repetition does no
    // more than keep it shown.
    if (shared(game()).nyawa.health <= 0) kemenu();
    // Speed keys; B last, so it wins over M in the same frame.
    if (game().keyPressed(Key::M)) game().setTimeScale(5.0f);
    if (game().keyPressed(Key::N)) game().setTimeScale(1.0f);
    if (game().keyPressed(Key::B)) game().setTimeScale(20.0f);
}

void pause::tombolpause() {
    if (shared(game()).pause.ispause) {
        pausee();
    } else {
        resume();
    }
}

void pause::pausee() {
    game().setTimeScale(0.0f);
    shared(game()).pause.ispause = false;
    pauseMenuUI.show();
    loncatskill.hide();
}

void pause::resume() {
    pauseMenuUI.hide();
    loncatskill.show();
    game().setTimeScale(1.0f);
    shared(game()).pause.ispause = true;
}

void pause::kemenu() { keMenuUI.show(); }

// The scene changes leave pause.ispause as it is; the next run's start step sets it again.
void pause::kemenu2() {
    game().loadScene(scenes::mainMenu);
    game().setTimeScale(1.0f);
}

void pause::masuk() {
    game().setTimeScale(1.0f);
    game().loadScene(scenes::run);
}

void pause::menugantikarakter() {
    game().loadScene(scenes::characterChange);
    game().setTimeScale(1.0f);
}

// Only the shared flag changes here: true for this choice, false for the other, and start sets it
// back to true.
void pause::gantikarakter1() { shared(game()).pause.gantikarakter = true; }

void pause::gantikarakter2() { shared(game()).pause.gantikarakter = false; }

}  // namespace wr
