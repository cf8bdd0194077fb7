#pragma once
// The preview skull removes itself 3 s after it starts, that is after it is first shown.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurtengkorakshop : public Component {
public:
    static constexpr std::string_view typeName = "hancurtengkorakshop";
    static void describe(TypeBuilder<hancurtengkorakshop>& type);

    void start() override;
};

}  // namespace wr
