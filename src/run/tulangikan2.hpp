#pragma once
// A fish bone: reports a touch by the hero to the fish counter through the class-level
// flags uang / pencacah, and asks for the pickup sound.

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace wr {

class tulangikan2 : public Component {
public:
    static void describe(TypeBuilder<tulangikan2>& type);

    void start() override;
    void contactBegin(const Contact& c) override;
};

}  // namespace wr
