#pragma once
// Removes its ground piece at once when it meets the clean-up object.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurtanah : public Component {
public:
    static constexpr std::string_view typeName = "hancurtanah";
    static void describe(TypeBuilder<hancurtanah>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
