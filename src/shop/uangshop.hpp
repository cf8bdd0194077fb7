#pragma once
// The fish money label of the shops: "X " and the saved money, every frame.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class uangshop : public Component {
public:
    Object duitText;  // the label

    static constexpr std::string_view typeName = "uangshop";
    static void describe(TypeBuilder<uangshop>& type);

    void tick() override;
};

}  // namespace wr
