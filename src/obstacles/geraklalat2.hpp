#pragma once
// A fly that speeds up like geraklalat until its speed first exceeds 6, then keeps that
// speed for good.

#include <string_view>

#include "obstacles/hovering.hpp"

namespace wr {

class geraklalat2 : public HoveringEnemy {
public:
    bool normal = false;  // the speed-up has ended

    static constexpr float W = 0.7f;  // phase length, seconds

    geraklalat2() : HoveringEnemy(W) {}

    static constexpr std::string_view typeName = "geraklalat2";
    static void describe(TypeBuilder<geraklalat2>& type);

    void start() override;

private:
    void tambahcepat() override;
};

}  // namespace wr
