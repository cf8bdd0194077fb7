#pragma once
// Ground spawner: as spawnlaba (initial delay, shrinking interval with a floor), but it copies
// `obstacle` at its own current position, read anew at each spawn.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class spawntanah : public Component {
public:
    Template obstacle;               // what is copied
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn; may fall below 0
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn, then shrunk
    float decreaseTime = 0.0f;       // how much the interval shrinks after each spawn
    float mintime = 0.65f;           // the interval stops shrinking once at or below this
    float panggilawal = 0.0f;        // initial delay before the first spawn
    bool panggil = false;            // permission to spawn; once set it stays set

    static constexpr std::string_view typeName = "spawntanah";
    static void describe(TypeBuilder<spawntanah>& type);

    void tick() override;

private:
    void BolehPanggil();
};

}  // namespace wr
