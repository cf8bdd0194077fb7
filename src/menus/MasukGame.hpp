#pragma once
// Shows the chosen character's object in the run scene and hides the other two.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class MasukGame : public Component {
public:
    Object karakter1;
    Object karakter2;
    Object karakter3;
    bool buattau = false;  // set by the scene; nothing reads it

    static constexpr std::string_view typeName = "MasukGame";
    static void describe(TypeBuilder<MasukGame>& type);

    void start() override;
};

}  // namespace wr
