#include "obstacles/hancurlaba.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void hancurlaba::describe(TypeBuilder<hancurlaba>& type) {
    type.field("efek", &hancurlaba::efek).state("can", &hancurlaba::can).action("pelindung", &hancurlaba::pelindung);
}

void hancurlaba::start() { can = true; }

void hancurlaba::tick() {
    const auto& h = shared(game()).hancurmusuh;
    // While the flag stays raised this shows the effect and starts one task on every tick;
    // from 0.6 s on a task ends in nearly every frame, after the ticks, and hides the effect
    // again in the frame that showed it. The flag is cleared only by the next enemy's start.
    if (h.efekmati && can) {
        efek.show();
        startTask<&hancurlaba::nonaktifefek>(0.6f);
    }
    if (h.efekmati2 && can) {
        startTask<&hancurlaba::nonaktifefek>(0.6f);
        can = false;
    }
}

void hancurlaba::contactBegin(const Contact& c) {
    if (c.tag == tags::box2) can = false;
    if (c.tag == tags::box3) can = false;
}

void hancurlaba::pelindung() { can = false; }

void hancurlaba::nonaktifefek() { efek.hide(); }

}  // namespace wr
