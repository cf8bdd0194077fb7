#pragma once
// The character shop's purchases: character 2 for 500 fish, character 3 for 210, remembered
// under "beli2" / "beli3" and in the class-level dibelishop fields; and the development keys
// M (forget both purchases, 510 extra fish), B (5 fish) and N (510 fish).
//
// A purchase does not check whether the character is already owned: every call with enough
// money charges again.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class dibelishop : public Component {
public:
    Object nonaktifbutton;   // hidden by both purchases, shown by M
    Object nonaktifbutton2;  // hidden by the purchase of character 2, shown by M
    Object nonaktifbutton3;  // hidden by the purchase of character 3, shown by M

    static constexpr std::string_view typeName = "dibelishop";
    static void describe(TypeBuilder<dibelishop>& type);

    void start() override;
    void tick() override;

    void beli2();
    void beli3();
};

}  // namespace wr
