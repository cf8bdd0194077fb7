/*
 * Answers contacts with the hero by a timed effect and a camera shake, as long as can is true and
 * stopgetar false. Both are set at start, whatever can held before.
 */
#include "feedback/efekluka.hpp"

#include "feedback/camerashaker.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void efekluka::describe(TypeBuilder<efekluka>& type) {
    type.field("efek", &efekluka::efek)
        .field("Camerashaker", &efekluka::Camerashaker)
        .field("can", &efekluka::can)
        .state("stopgetar", &efekluka::stopgetar);
}

void efekluka::start() {
    can = true;
    stopgetar = false;
}

void efekluka::contactBegin(const Contact& c) {
    // A Player contact leaves can set, so each new touch reacts again; a Player2 contact shakes
    // without showing efek and is the last to react.
    if (c.tag == tags::Player && can && !stopgetar) {
        efek.show();
        startTask<&efekluka::nonaktifefek>(0.6f);
        shake();
    }
    if (c.tag == tags::Player2 && can && !stopgetar) {
        startTask<&efekluka::nonaktifefek>(0.6f);
        shake();
        can = false;
    }
    if (c.tag == tags::box2) can = false;
    if (c.tag == tags::box3) can = false;
}

void efekluka::shake() {
    // A camera object without a camerashaker component gives null here, and the shake is left out.
    if (auto* shaker = Camerashaker.get<camerashaker>()) startTask(shaker->Shake(0.15f, 0.4f));
}

void efekluka::nonaktifefek() { efek.hide(); }

}  // namespace wr
