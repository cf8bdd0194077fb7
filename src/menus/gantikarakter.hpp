#pragma once
// Shows one of two character objects by the class-level `pause.gantikarakter` (true: the
// first), read once at the start step; a later change shows only when the component starts
// again. Every frame it writes the flag's value to the development log, "true" or "false".

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class gantikarakter : public Component {
public:
    Object karakter1;  // shown while pause.gantikarakter is true
    Object karakter2;  // shown while it is false

    static constexpr std::string_view typeName = "gantikarakter";
    static void describe(TypeBuilder<gantikarakter>& type);

    void start() override;
    void tick() override;
};

}  // namespace wr
