#include "obstacles/rambuanimator.hpp"

#include <string>

#include "engine/runtime/type_builder.hpp"
#include "state/anim_flags.hpp"
#include "state/tags.hpp"

namespace wr {

void rambuanimator::describe(TypeBuilder<rambuanimator>& type) {
    type.state("hancur", &rambuanimator::hancur)
        .state("animator", &rambuanimator::animator)
        .check([](const rambuanimator&, const ObjectShape& shape) -> std::string {
            // Without it the sign could never show that it was hit.
            if (!shape.hasAnimator || !shape.hasFlag(flags::putar)) {
                return "needs an animation state machine with the flag \"putar\" on its object";
            }
            return "";
        });
}

void rambuanimator::start() {
    hancur = false;
    animator = object();
}

void rambuanimator::tick() {
    // The same window as the paper's: every press starts its own task, the first to end
    // closes it.
    if (game().keyPressed(Key::Down) || game().keyPressed(Key::S)) {
        hancur = true;
        startTask<&rambuanimator::JedaMeluncur>(2.0f);
    }
}

void rambuanimator::contactBegin(const Contact& c) {
    // Once spinning, the sign keeps spinning: nothing sets the flag back.
    if (c.tag == tags::Player && !hancur) animator.setFlag(flags::putar, true);
    if (c.tag == tags::box) game().destroy(object());
}

void rambuanimator::JedaMeluncur() { hancur = false; }

}  // namespace wr
