#pragma once
// Shows the chosen character's object in the run scene and hides the other two.

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace wr {

class MasukGame : public Component {
public:
    Object karakter1;
    Object karakter2;
    Object karakter3;
    bool buattau = false;  // set by the scene; nothing reads it

    static void describe(TypeBuilder<MasukGame>& type);

    void start() override;
};

}  // namespace wr
