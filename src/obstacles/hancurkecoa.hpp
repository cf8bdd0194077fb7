#pragma once
// Removes its object a fixed time after its first frame tick: every tick starts a
// BolehPanggil task, the first to finish opens the gate `panggil`, and the next tick removes
// the object. It so lives `panggilawal` seconds of game time after its first tick, plus one
// frame.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurkecoa : public Component {
public:
    float panggilawal = 0.0f;  // seconds until the gate opens
    bool panggil = false;      // the gate: set, the next tick removes the object

    static constexpr std::string_view typeName = "hancurkecoa";
    static void describe(TypeBuilder<hancurkecoa>& type);

    void start() override;
    void tick() override;

private:
    void BolehPanggil();
};

}  // namespace wr
