#pragma once
// Ground spawner without a delay: copies `obstacle` at its own current position on its first
// frame tick and then each time its fixed countdown runs out.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class spawntanahbenar : public Component {
public:
    Template obstacle;               // what is copied
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn

    static constexpr std::string_view typeName = "spawntanahbenar";
    static void describe(TypeBuilder<spawntanahbenar>& type);

    void tick() override;
};

}  // namespace wr
