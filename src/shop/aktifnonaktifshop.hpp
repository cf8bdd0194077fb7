#pragma once
// The character shop's pages: one per character, with its picture, text and skill picture,
// and the buy controls of characters 2 and 3 shown or hidden by the saved markers. The
// development keys F and G forget the purchase of character 3 or 2.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class aktifnonaktifshop : public Component {
public:
    Object player;   // shown on every page
    Object player2;  // shown on every page
    Object karakkter1;
    Object karakkter2;
    Object karakkter3;
    Object teks1;
    Object teks2;
    Object teks3;
    Object skill1;
    Object skill2;
    Object skill3;
    Object tombolbeli;   // buy control shared by characters 2 and 3
    Object tombolbeli2;  // buy control of character 2
    Object tombolbeli3;  // buy control of character 3

    static constexpr std::string_view typeName = "aktifnonaktifshop";
    static void describe(TypeBuilder<aktifnonaktifshop>& type);

    void start() override;
    void tick() override;

    void satu();
    void dua();
    void tiga();

private:
    // Shows the pictures, text and skill of character `which` (1 to 3) and hides the others'.
    void page(int which);
};

}  // namespace wr
