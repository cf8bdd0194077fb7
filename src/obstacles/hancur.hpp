#pragma once
// Removes its object at once when it meets the clean-up object.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancur : public Component {
public:
    static constexpr std::string_view typeName = "hancur";
    static void describe(TypeBuilder<hancur>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
