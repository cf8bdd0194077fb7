#pragma once
// A fly that speeds up like geraklalat until its speed first exceeds 6, then keeps that
// speed for good.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class geraklalat2 : public Component {
public:
    float speed = 0.0f;              // drift to the left, units per second; raised until above 6
    Vec2 targetPos{};                // where the vertical step heads; the first tick heads for (0, 0)
    bool keatas = false;             // phase: false = the next target lies below, true = above
    bool normal = false;             // the speed-up has ended
    float kecepatan = 0.0f;          // vertical speed: the largest step towards targetPos per second
    float timeBtwSpawn = 0.0f;       // the speed-up countdown
    float startTimeBtwSpawn = 5.0f;  // loaded into the countdown; shrinks after each expiry
    float decreaseTime = 0.05f;      // how much that interval shrinks each time
    float mintime = 0.65f;           // the floor of that interval

    static constexpr float W = 0.7f;  // phase length, seconds

    static constexpr std::string_view typeName = "geraklalat2";
    static void describe(TypeBuilder<geraklalat2>& type);

    void start() override;
    void tick() override;

private:
    void gerakkeatas();
    void gerakkebawah();
    void tambahcepat();
};

}  // namespace wr
