#pragma once
// Spawns a shield copy 20.1 units to the right of its own object, one per call of `pelindung`.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class manashield : public Component {
public:
    Template manashieldto;  // the shield template

    static constexpr std::string_view typeName = "manashield";
    static void describe(TypeBuilder<manashield>& type);

    void pelindung();
};

}  // namespace wr
