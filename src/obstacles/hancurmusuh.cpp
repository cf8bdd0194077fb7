#include "obstacles/hancurmusuh.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurmusuh::describe(TypeBuilder<hancurmusuh>&) {}

void hancurmusuh::start() {
    // A newly spawned enemy ends the effect of the previous defeat.
    auto& h = shared(game()).hancurmusuh;
    h.efekmati = false;
    h.efekmati2 = false;
}

void hancurmusuh::contactBegin(const Contact& c) {
    auto& h = shared(game()).hancurmusuh;
    if (c.tag == tags::Player) {
        game().destroy(object());
        h.efekmati = true;
    }
    if (c.tag == tags::Player2) {
        game().destroy(object());
        h.efekmati2 = true;
    }
    if (c.tag == tags::box) game().destroy(object());
    // Due at the same game time as efekmatimusuh's death effects with their default delay;
    // the frame runs delayed tasks before destroys, so the effects come first.
    if (c.tag == tags::box2) game().destroy(object(), 1.2f);
}

}  // namespace wr
