#pragma once
// Looks only: the hero blinks while it is protected (by the shield or the skeleton, whose
// protection lasts 2.1 s) and flashes red for a moment after losing hearts, so a hit and
// the end of a protection read at a glance. It changes nothing but how the hero is drawn.

#include <cstdint>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"

namespace wr {

class HeroBlink : public Component {
public:
    float period = 0.1f;    // seconds of game time between two blink phases
    float hitFlash = 0.6f;  // how long the red flash after a hit lasts

    static constexpr Color hitTint{255, 96, 96, 255};  // the red flash after a hit

    static constexpr std::string_view typeName = "HeroBlink";
    static void describe(TypeBuilder<HeroBlink>& type);

    void start() override;
    void tick() override;

private:
    bool isProtected() const;

    std::int32_t lastHealth_ = 0;
    double hitUntil_ = -1.0;
};

}  // namespace wr
