#pragma once
// Removes its object at once when the run is lost.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurgetar : public Component {
public:
    static constexpr std::string_view typeName = "hancurgetar";
    static void describe(TypeBuilder<hancurgetar>& type);

    void tick() override;
};

}  // namespace wr
