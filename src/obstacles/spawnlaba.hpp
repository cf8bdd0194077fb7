#pragma once
// Spider spawner: after an initial delay, copies `obstacle` at a point fixed in the start step
// (0.06 above the spawner, at z 0) each time its countdown runs out; the interval shrinks by
// `decreaseTime` after each spawn until it reaches `mintime` or less.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class spawnlaba : public Component {
public:
    Template obstacle;               // what is copied
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn; may fall below 0
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn, then shrunk
    float decreaseTime = 0.0f;       // how much the interval shrinks after each spawn
    float mintime = 0.65f;           // the interval stops shrinking once at or below this
    float panggilawal = 0.0f;        // initial delay before the first spawn
    bool panggil = false;            // permission to spawn; once set it stays set
    Vec2 targetPos;                  // spawn point, fixed in the start step

    static constexpr std::string_view typeName = "spawnlaba";
    static void describe(TypeBuilder<spawnlaba>& type);

    void start() override;
    void tick() override;

private:
    void BolehPanggil();
};

}  // namespace wr
