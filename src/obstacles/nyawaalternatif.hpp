#pragma once
// Removes its object `waktuhancur` seconds of game time after its start step. Hidden and
// shown again meanwhile, it loses its task and is no longer removed by time.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class nyawaalternatif : public Component {
public:
    float waktuhancur = 0.0f;  // life time, seconds

    static constexpr std::string_view typeName = "nyawaalternatif";
    static void describe(TypeBuilder<nyawaalternatif>& type);

    void start() override;

private:
    void hancur();
};

}  // namespace wr
