#pragma once
// Pushes flying paper by a continuous force (`speed`, 0) on its own physics body, once per
// frame tick; a negative speed pushes left. The object must have a body: scene data that puts
// this component on an object without one does not load.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class gerakkertas : public Component {
public:
    Object rb;           // its own object, whose body takes the force; fetched at the start step
    float speed = 0.0f;  // the force along x

    static constexpr std::string_view typeName = "gerakkertas";
    static void describe(TypeBuilder<gerakkertas>& type);

    void start() override;
    void tick() override;
};

}  // namespace wr
