#pragma once
// Marks a potion; it has no fields and no behaviour.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class potion : public Component {
public:
    static constexpr std::string_view typeName = "potion";
    static void describe(TypeBuilder<potion>& type);
};

}  // namespace wr
