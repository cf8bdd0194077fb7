#pragma once
// A pulse of vibration when the cat loses hearts, and a longer one when the run is over (the
// hearts gone): the run's one rule for the phone's or the gamepad's vibration. It watches the
// hearts (nyawa.health) from frame to frame, whatever took them; the hearts brought down to
// the owned slots at the run's start are no hit. The engine hands the pulse to the front end;
// nothing comes while the player has vibration off.

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class HitPulse : public Component {
public:
    std::int32_t hitMs = 60;        // designer field: a heart lost
    std::int32_t gameOverMs = 300;  // designer field: the last heart lost

    static constexpr std::string_view typeName = "HitPulse";
    static void describe(TypeBuilder<HitPulse>& type);

    void start() override;
    void tick() override;

private:
    std::int32_t hearts_ = 0;  // as the last frame left them
};

}  // namespace wr
