/*
 * At the start step the button's own object goes if the game cannot quit; the action hands over to
 * the game.
 */
#include "menus/QuitButton.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void QuitButton::describe(TypeBuilder<QuitButton>& type) { type.action("quit", &QuitButton::quit); }

void QuitButton::start() {
    if (!game().canQuit()) object().hide();
}

void QuitButton::quit() { game().quit(); }

}  // namespace wr
