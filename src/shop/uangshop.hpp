#pragma once
// The fish money label of the shops: "X " and the saved money, as it is in every frame.

#include <string_view>

#include "engine/runtime/component.hpp"
#include "state/number_label.hpp"

namespace wr {

class uangshop : public Component {
public:
    Object duitText;  // the label

    static constexpr std::string_view typeName = "uangshop";
    static void describe(TypeBuilder<uangshop>& type);

    void tick() override;

private:
    NumberLabel shown_;
};

}  // namespace wr
