#include "obstacles/hancurkertas.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurkertas::describe(TypeBuilder<hancurkertas>& type) { type.state("hancur", &hancurkertas::hancur); }

void hancurkertas::start() { hancur = false; }

void hancurkertas::tick() {
    // Every press starts its own task and nothing locks: the first task to end closes the
    // window, even when a later press is still under 2 s old.
    if (game().keyPressed(Key::Down) || game().keyPressed(Key::S)) {
        hancur = true;
        startTask<&hancurkertas::JedaMeluncur>(2.0f);
    }
}

void hancurkertas::contactBegin(const Contact& c) {
    // Contacts come before the frame's ticks: a key pressed in the frame of the contact is
    // too late for it.
    if (c.tag == tags::Player && !hancur) game().destroy(object());
    if (c.tag == tags::Player2 && !hancur) game().destroy(object());
    if (c.tag == tags::box) game().destroy(object());
    if (c.tag == tags::box2) game().destroy(object(), 0.3f);
}

void hancurkertas::JedaMeluncur() { hancur = false; }

}  // namespace wr
