/*
 * No current page is stored: each page action sets all six pictures and texts outright, so the
 * pages can be opened in any order and repeated. A new picture or text needs a line in the start
 * step and in every page action, or it stays up over the other pages.
 */
#include "menus/info.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/scenes.hpp"

namespace wr {

void info::describe(TypeBuilder<info>& type) {
    type.field("karakterskill", &info::karakterskill)
        .field("tekskarakterskill", &info::tekskarakterskill)
        .field("monster1", &info::monster1)
        .field("monster2", &info::monster2)
        .field("teksdamage1", &info::teksdamage1)
        .field("teksdamage2", &info::teksdamage2)
        .field("next", &info::next)
        .field("back", &info::back)
        .action("skillkarakter", &info::skillkarakter)
        .action("monsterr1", &info::monsterr1)
        .action("monsterr2", &info::monsterr2)
        .action("gantiscene", &info::gantiscene);
}

void info::start() {
    karakterskill.hide();
    tekskarakterskill.hide();
    monster1.hide();
    monster2.hide();
    teksdamage1.hide();
    teksdamage2.hide();
}

void info::skillkarakter() {
    karakterskill.show();
    tekskarakterskill.show();
    monster1.hide();
    monster2.hide();
    teksdamage1.hide();
    teksdamage2.hide();
}

// Besides its own pair, this sets the page buttons, so it also works when reached straight from
// the skill page.
void info::monsterr1() {
    karakterskill.hide();
    tekskarakterskill.hide();
    monster1.show();
    monster2.hide();
    teksdamage1.show();
    teksdamage2.hide();
    next.show();
    back.hide();
}

void info::monsterr2() {
    karakterskill.hide();
    tekskarakterskill.hide();
    monster1.hide();
    monster2.show();
    teksdamage1.hide();
    teksdamage2.show();
    next.hide();
    back.show();
}

// Within this class the name means this method, not the component of the same name. It sets the
// time scale to 1 so that the menu does not inherit a stopped or slowed clock.
void info::gantiscene() {
    game().loadScene(scenes::mainMenu);
    game().setTimeScale(1.0f);
}

}  // namespace wr
