#pragma once
// The spider: drifts left and bobs 7 units down and up, changing phase every 3 s. Its
// speed-up countdown runs like the flies' but never changes its speed.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class geeraklaba : public Component {
public:
    float speed = 0.0f;              // drift to the left, units per second
    Vec2 targetPos{};                // where the vertical step heads; the first tick heads for (0, 0)
    bool keatas = false;             // phase: false = the next target lies below, true = above
    float kecepatan = 0.0f;          // vertical speed: the largest step towards targetPos per second
    float timeBtwSpawn = 0.0f;       // the speed-up countdown
    float startTimeBtwSpawn = 5.0f;  // loaded into the countdown; shrinks after each expiry
    float decreaseTime = 0.05f;      // how much that interval shrinks each time
    float mintime = 0.65f;           // the floor of that interval

    static constexpr float W = 3.0f;  // phase length, seconds

    static constexpr std::string_view typeName = "geeraklaba";
    static void describe(TypeBuilder<geeraklaba>& type);

    void start() override;
    void tick() override;

private:
    void gerakkeatas();
    void gerakkebawah();
    void tambahcepat();
};

}  // namespace wr
