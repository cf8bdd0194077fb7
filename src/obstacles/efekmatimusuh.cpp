#include "obstacles/efekmatimusuh.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void efekmatimusuh::describe(TypeBuilder<efekmatimusuh>& type) {
    type.field("efek1", &efekmatimusuh::efek1)
        .field("efek2", &efekmatimusuh::efek2)
        .field("audio", &efekmatimusuh::audio)
        .state("can", &efekmatimusuh::can)
        .field("waktuhancur", &efekmatimusuh::waktuhancur);
}

void efekmatimusuh::start() { can = true; }

void efekmatimusuh::contactBegin(const Contact& c) {
    if (c.tag == tags::box2) {
        startTask<&efekmatimusuh::ihim>(waktuhancur);
        can = false;
        startTask<&efekmatimusuh::jurus2>(1.0f);
    }
    if (c.tag == tags::box3) can = false;
    // The hero stays able to set them off again; "Player2" only once.
    if (c.tag == tags::Player && can) {
        spawnEffects();
        audio.show();
        startTask<&efekmatimusuh::nonaktif>(0.3f);
    }
    if (c.tag == tags::Player2 && can) {
        spawnEffects();
        can = false;
        audio.show();
        startTask<&efekmatimusuh::nonaktif>(0.3f);
    }
}

void efekmatimusuh::spawnEffects() {
    const Vec3 p = object().position();
    game().spawn(efek1, {p.x, p.y, -5.0f});
    game().spawn(efek2, {p.x, p.y, -5.0f});
}

// Where the enemy is when the wait ends, not where it met the skill object. With the default
// wait this runs in the frame whose end destroys the enemy (hancurmusuh), and before it.
void efekmatimusuh::ihim() { spawnEffects(); }

void efekmatimusuh::jurus2() {
    audio.show();
    startTask<&efekmatimusuh::nonaktif>(0.3f);
}

void efekmatimusuh::nonaktif() { audio.hide(); }

}  // namespace wr
