#include "feedback/HeroBlink.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/type_builder.hpp"
#include "engine/save/store.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/nyawa.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void HeroBlink::describe(TypeBuilder<HeroBlink>& type) {
    type.field("period", &HeroBlink::period).field("hitFlash", &HeroBlink::hitFlash).tints({hitTint});
    type.check([](const HeroBlink& b, const ObjectShape&) -> std::string {
        return b.period > 0.0f ? std::string() : "period must be greater than 0";
    });
}

void HeroBlink::start() { lastHealth_ = shared(game()).nyawa.health; }

bool HeroBlink::isProtected() const {
    const auto* hero = object().get<CharacterAnimation>();
    const auto* hearts = object().get<nyawa>();
    return (hero && hero->bertahan) || (hearts && hearts->bertahan);
}

void HeroBlink::tick() {
    const std::int32_t health = shared(game()).nyawa.health;
    const double now = game().time();
    // Hearts above the owned slots are cut to the slots (a run starts with five, a heal at full
    // hearts adds one): that is no hit, so only a loss below both counts.
    const std::int32_t slots = game().store().get(keys::nyawakucing, 0);
    if (health < std::min(lastHealth_, slots)) hitUntil_ = now + static_cast<double>(hitFlash);
    lastHealth_ = health;

    if (health <= 0) {
        object().setTint({});
        return;
    }
    // Phases counted in game time: a paused run holds the hero as it is.
    const bool off = static_cast<std::int64_t>(std::floor(now / static_cast<double>(period))) % 2 == 1;
    Color tint{};
    if (now < hitUntil_) {
        if (!off) tint = hitTint;
    } else if (isProtected() && off) {
        tint.a = 90;
    }
    object().setTint(tint);
}

}  // namespace wr
