#pragma once
// Scrolls its object to the left at `speed`, z unchanged.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class bergerak : public Component {
public:
    float speed = 0.0f;  // units per second

    static constexpr std::string_view typeName = "bergerak";
    static void describe(TypeBuilder<bergerak>& type);

    void tick() override;
};

}  // namespace wr
