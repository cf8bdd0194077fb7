#pragma once
// What the hovering enemies (the spider `geeraklaba`, the flies `geraklalat` and
// `geraklalat2`) share: their fields, the drift to the left with a vertical step towards a
// target 7 units above or below, the phase that turns that target up and down, and the
// speed-up countdown. Each enemy gives its phase length and says what an expiry of the
// countdown does to it.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class HoveringEnemy : public Component {
public:
    float speed = 0.0f;              // drift to the left, units per second
    Vec2 targetPos{};                // where the vertical step heads; the first tick heads for (0, 0)
    bool keatas = false;             // phase: false = the next target lies below, true = above
    float kecepatan = 0.0f;          // vertical speed: the largest step towards targetPos per second
    float timeBtwSpawn = 0.0f;       // the speed-up countdown
    float startTimeBtwSpawn = 5.0f;  // loaded into the countdown; shrinks after each expiry
    float decreaseTime = 0.05f;      // how much that interval shrinks each time
    float mintime = 0.65f;           // the floor of that interval

    static constexpr float reach = 7.0f;       // how far above or below the next target lies
    static constexpr float speedStep = 0.07f;  // what each expiry adds to a fly's speed

    // The enemies take this description over with `inherit`, which wants a name here; the
    // class is abstract, so no scene can create it under that name.
    static constexpr std::string_view typeName = "hovering";
    static void describe(TypeBuilder<HoveringEnemy>& type);

    void start() override;
    // The move, then a phase task, then the enemy's own use of the countdown.
    void tick() override;

protected:
    explicit HoveringEnemy(float phaseLength) : phaseLength_(phaseLength) {}

    // What the enemy does with its countdown, once a tick after the move.
    virtual void tambahcepat() = 0;

    // The speed-up countdown. When it has run out and `allowed`, it is reloaded from
    // `startTimeBtwSpawn`, which then shrinks by `decreaseTime` while above `mintime`, and the
    // call returns true; otherwise it loses the frame time and the call returns false.
    bool expire(bool allowed = true);

private:
    void gerakkeatas();
    void gerakkebawah();

    float phaseLength_;  // seconds between the phase turns
};

}  // namespace wr
