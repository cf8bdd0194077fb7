#pragma once
// The effect of a defeat by the hero: shown while hancurmusuh.efekmati is raised and hidden
// 0.6 s after each showing; a defeat by "Player2", a skill object or `pelindung` disarms it.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurlaba : public Component {
public:
    Object efek;      // the effect shown after a defeat by the hero
    bool can = true;  // armed: still reacts to the defeat flags

    static constexpr std::string_view typeName = "hancurlaba";
    static void describe(TypeBuilder<hancurlaba>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;

    void pelindung();

private:
    void nonaktifefek();
};

}  // namespace wr
