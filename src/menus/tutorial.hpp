#pragma once
// The tutorial panel of the first run: the world stands still while it is up, and its button
// puts it away and lets the run go.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class tutorial : public Component {
public:
    Object tutoriall;  // the panel

    static constexpr std::string_view typeName = "tutorial";
    static void describe(TypeBuilder<tutorial>& type);

    void start() override;

    void tuturial();
};

}  // namespace wr
