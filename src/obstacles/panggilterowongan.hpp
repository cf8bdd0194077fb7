#pragma once
// A tunnel spawner that never spawns: its permission is cleared in the start step and nothing
// sets it, so its countdown just keeps falling. Its own 5-second permission task exists but is
// never started.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class panggilterowongan : public Component {
public:
    Template obstacle;               // what would be copied
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn; falls without bound
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn
    bool panggil = false;            // permission to spawn; never given

    static constexpr float kPermissionSeconds = 5.0f;  // the wait of its unstarted BolehPanggil

    static constexpr std::string_view typeName = "panggilterowongan";
    static void describe(TypeBuilder<panggilterowongan>& type);

    void start() override;
    void tick() override;

private:
    // Would grant the permission after kPermissionSeconds; nothing starts it.
    void BolehPanggil();
};

}  // namespace wr
