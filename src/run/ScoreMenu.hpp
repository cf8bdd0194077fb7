#pragma once
// The game-over spawner: once the hearts are gone, spawns the game-over object at its own
// position, hides two effects and stops game time; again every `startTimeBtwSpawn` seconds
// of game time while the run scene stays loaded.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class ScoreMenu : public Component {
public:
    Template obstacle;               // spawned when the run is lost
    Object efek;                     // hidden at each spawn
    Object efek2;                    // hidden at each spawn
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn
    float startTimeBtwSpawn = 0.0f;  // countdown after each spawn

    static constexpr std::string_view typeName = "ScoreMenu";
    static void describe(TypeBuilder<ScoreMenu>& type);

    void tick() override;
};

}  // namespace wr
