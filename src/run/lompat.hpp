#pragma once
// Carries its object steadily to the right in the plane z = 0.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class lompat : public Component {
public:
    Vec2 targetPos{};        // where the object heads; the first tick heads for (0, 0)
    float kecepatan = 0.0f;  // units per second

    static constexpr std::string_view typeName = "lompat";
    static void describe(TypeBuilder<lompat>& type);

    void tick() override;
};

}  // namespace wr
