#include "feedback/HitPulse.hpp"

#include <algorithm>

#include "engine/runtime/type_builder.hpp"
#include "engine/save/store.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void HitPulse::describe(TypeBuilder<HitPulse>& type) {
    type.field("hitMs", &HitPulse::hitMs)
        .field("gameOverMs", &HitPulse::gameOverMs)
        .state("hearts", &HitPulse::hearts_);
}

void HitPulse::start() { hearts_ = shared(game()).nyawa.health; }

void HitPulse::tick() {
    const std::int32_t now = shared(game()).nyawa.health;
    // The hearts never go above the owned slots: coming down to them is no hit.
    const std::int32_t before = std::min(hearts_, game().store().get(keys::nyawakucing, 0));
    // Once the hearts are gone the run is over: what comes after is no hit.
    if (now < before && before > 0) game().pulse(now <= 0 ? gameOverMs : hitMs);
    hearts_ = now;
}

}  // namespace wr
