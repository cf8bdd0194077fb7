#pragma once
// The shop hub: the way to the character shop and two buttons that add fish money.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class prashop : public Component {
public:
    static constexpr std::string_view typeName = "prashop";
    static void describe(TypeBuilder<prashop>& type);

    void shopcharacter();  // to the character shop, at normal speed
    void tambahduet();     // 50 more fish
    void tambahduet2();    // 10 more fish

private:
    void add(float fish);

    float tambahuang = 0.0f;  // the money after the last addition, before rounding
};

}  // namespace wr
