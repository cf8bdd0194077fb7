/*
 * Stops game time at the start step; the button's action hides the panel and sets time running
 * again at scale 1.
 */
#include "menus/tutorial.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void tutorial::describe(TypeBuilder<tutorial>& type) {
    type.field("tutoriall", &tutorial::tutoriall).action("tuturial", &tutorial::tuturial);
}

void tutorial::start() { game().setTimeScale(0.0f); }

void tutorial::tuturial() {
    tutoriall.hide();
    game().setTimeScale(1.0f);
}

}  // namespace wr
