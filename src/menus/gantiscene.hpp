#pragma once
// An empty component that some menu scenes carry: it has no fields, no actions and no
// behaviour.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class gantiscene : public Component {
public:
    static constexpr std::string_view typeName = "gantiscene";
    static void describe(TypeBuilder<gantiscene>& type);
};

}  // namespace wr
