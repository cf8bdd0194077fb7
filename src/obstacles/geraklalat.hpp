#pragma once
// A fly: drifts left and bobs 7 units down and up, changing phase every 0.7 s, and speeds
// up by 0.07 at each expiry of its countdown for as long as it lives.

#include <string_view>

#include "obstacles/hovering.hpp"

namespace wr {

class geraklalat : public HoveringEnemy {
public:
    static constexpr float W = 0.7f;  // phase length, seconds

    geraklalat() : HoveringEnemy(W) {}

    static constexpr std::string_view typeName = "geraklalat";
    static void describe(TypeBuilder<geraklalat>& type);

private:
    void tambahcepat() override;
};

}  // namespace wr
