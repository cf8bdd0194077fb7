#pragma once
// Random spawner: after an initial delay counted from its start step, copies one template
// drawn uniformly from `objects` at its own current position each time its fixed countdown
// runs out. Its only permission task is started in the start step, so an object hidden before
// the permission arrives never spawns afterwards.

#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"

namespace wr {

class spawnrandom : public Component {
public:
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn; may fall below 0
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn
    float panggilawal = 0.0f;        // initial delay before the first spawn
    bool panggil = false;            // permission to spawn; once set it stays set
    std::vector<Template> objects;   // what may be copied, each with the same chance

    static constexpr std::string_view typeName = "spawnrandom";
    static void describe(TypeBuilder<spawnrandom>& type);

    void start() override;
    void tick() override;

private:
    void BolehPanggil();
};

}  // namespace wr
