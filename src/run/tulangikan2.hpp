#pragma once
// A fish bone: reports a touch by the hero to the fish counter through the class-level
// flags uang / pencacah, and asks for the pickup sound.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class tulangikan2 : public Component {
public:
    static constexpr std::string_view typeName = "tulangikan2";
    static void describe(TypeBuilder<tulangikan2>& type);

    void start() override;
    void contactBegin(const Contact& c) override;
};

}  // namespace wr
