#pragma once
// An enemy's defeat: destroyed by the hero (raising hancurmusuh.efekmati or efekmati2 for the
// defeat effect), by the clean-up object at once and by a skill object 1.2 s later. Every
// enemy clears both flags when it starts.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurmusuh : public Component {
public:
    static constexpr std::string_view typeName = "hancurmusuh";
    static void describe(TypeBuilder<hancurmusuh>& type);

    void start() override;
    void contactBegin(const Contact& c) override;
};

}  // namespace wr
