#pragma once
// What the hovering enemies (the spider `geeraklaba`, the flies `geraklalat` and
// `geraklalat2`) share: the drift to the left with a vertical step towards a target 7 units
// above or below, and the speed-up countdown. Each enemy keeps its own fields and phase tasks;
// these helpers only do the arithmetic on them, in the order the frame tick needs it.

#include "engine/runtime/object.hpp"

namespace wr::hovering {

inline constexpr float reach = 7.0f;  // how far above or below the next target lies

// Moves `self` left by `speed` x `frameTime`, then from there towards `targetPos` by at most
// `kecepatan` x `frameTime`, never past it; the object ends at z 0.
inline void drift(Object self, float speed, float kecepatan, Vec2 targetPos, float frameTime) {
    self.translate({-speed * frameTime, 0.0f});
    const Vec3 p = self.position();
    const Vec2 now = stepTowards({p.x, p.y}, targetPos, kecepatan * frameTime);
    self.setPosition({now.x, now.y, 0.0f});
}

// The next target: `reach` above the object's position when `up`, else below.
inline Vec2 nextTarget(Object self, bool up) {
    const Vec3 p = self.position();
    return {p.x, up ? p.y + reach : p.y - reach};
}

// The speed-up countdown. When it has run out and `allowed`, it is reloaded from
// `startTimeBtwSpawn`, which then shrinks by `decreaseTime` while above `mintime`, and the
// call returns true; otherwise it loses the frame time and the call returns false.
inline bool expire(float& timeBtwSpawn, float& startTimeBtwSpawn, float decreaseTime, float mintime,
                   float frameTime, bool allowed = true) {
    if (timeBtwSpawn <= 0.0f && allowed) {
        timeBtwSpawn = startTimeBtwSpawn;
        if (startTimeBtwSpawn > mintime) startTimeBtwSpawn -= decreaseTime;
        return true;
    }
    timeBtwSpawn -= frameTime;
    return false;
}

inline constexpr float speedStep = 0.07f;  // what each expiry adds to a fly's speed

}  // namespace wr::hovering
