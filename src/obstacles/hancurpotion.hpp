#pragma once
// Removes its potion at once when the hero or the clean-up object touches it, or when the
// run is lost.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurpotion : public Component {
public:
    static constexpr std::string_view typeName = "hancurpotion";
    static void describe(TypeBuilder<hancurpotion>& type);

    void tick() override;
    void contactBegin(const Contact& c) override;
};

}  // namespace wr
