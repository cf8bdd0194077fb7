#pragma once
// Removes its object at once when the run is lost.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurbuatpotiondanhero2 : public Component {
public:
    static constexpr std::string_view typeName = "hancurbuatpotiondanhero2";
    static void describe(TypeBuilder<hancurbuatpotiondanhero2>& type);

    void tick() override;
};

}  // namespace wr
