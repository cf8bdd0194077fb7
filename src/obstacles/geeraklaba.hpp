#pragma once
// The spider: drifts left and bobs 7 units down and up, changing phase every 3 s. Its
// speed-up countdown runs like the flies' but never changes its speed.

#include <string_view>

#include "obstacles/hovering.hpp"

namespace wr {

class geeraklaba : public HoveringEnemy {
public:
    static constexpr float W = 3.0f;  // phase length, seconds

    geeraklaba() : HoveringEnemy(W) {}

    static constexpr std::string_view typeName = "geeraklaba";
    static void describe(TypeBuilder<geeraklaba>& type);

private:
    void tambahcepat() override;
};

}  // namespace wr
