#pragma once
// Rules that the timed spawners' scene data must keep, shared by their load-time checks.
// A spawner whose interval is 0 or less would spawn on every frame tick, even while game time
// stands still, so such data is refused before the scene is built.

#include <string>

namespace wr::spawn_rules {

// "" when `startTimeBtwSpawn` is above 0.
inline std::string positiveInterval(float startTimeBtwSpawn) {
    if (startTimeBtwSpawn > 0.0f) return "";
    return "field \"startTimeBtwSpawn\": the interval must be above 0 (a spawner with " +
           std::to_string(startTimeBtwSpawn) + " would spawn on every frame tick)";
}

// "" when a shrinking interval keeps above 0: it stops shrinking at the first value at or
// below `mintime`, which lies above mintime - decreaseTime, so the step must stay below the
// floor.
inline std::string stepBelowFloor(float decreaseTime, float mintime) {
    if (decreaseTime < mintime) return "";
    return "field \"decreaseTime\": must be below \"mintime\" (" + std::to_string(mintime) +
           "), or the shrinking interval can reach 0 or less";
}

}  // namespace wr::spawn_rules
