#include "run/tulangikan2.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void tulangikan2::describe(TypeBuilder<tulangikan2>&) {}

void tulangikan2::start() {
    // Every new fish bone puts the handshake back to rest, even with a touch still pending.
    shared(game()).tulangikan2.uang = false;
    shared(game()).tulangikan2.pencacah = true;
}

void tulangikan2::contactBegin(const Contact& c) {
    if (c.tag != tags::Player) return;
    shared(game()).tulangikan2.uang = true;
    shared(game()).tulangikan2.pencacah = false;
    shared(game()).tulangikan2.audiouang = true;
}

}  // namespace wr
