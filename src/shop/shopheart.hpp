#pragma once
// The heart shop: buys the third, fourth and fifth heart slot for 50, 210 and 450 fish,
// keeps the price display and the buy buttons in step with the owned slots, and resets the
// shop on the development keys C (with 510 extra fish) and V (with 5 fish).
//
// After the third or fourth slot is bought, the next slot's gate ("cobaa2" = 2, "cobaa3" = 3)
// is saved by a settle task 0.3 s later; until then a tap does nothing at all. Leaving the
// scene within those 0.3 s ends the task unrun, so the component saves a gate still pending
// as its last word: otherwise that slot could never be bought.

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class shopheart : public Component {
public:
    Object nonaktifbutton;   // shown below five slots, hidden at five
    Object nonaktifbutton2;  // same rule
    Object hargasetelah;     // later price display: shown at three or four slots
    Object hargaawal;        // first price display: shown at two slots
    Object audio;            // success cue
    Object audiofail;        // failure cue
    Object hargaText;        // price label: "Price " + saved "Harga" + "$"

    static constexpr std::string_view typeName = "shopheart";
    static void describe(TypeBuilder<shopheart>& type);

    void start() override;
    void tick() override;
    void destroyed() override;

    void tambahnyawa();

private:
    void showPrice();
    // Spends `price` fish on the next slot: the slot count, the money and the success cue.
    void buySlot(float price);
    void failCue();
    void reset(bool extraMoney);

    void settleThird();   // saves "cobaa2" = 2
    void settleFourth();  // saves "cobaa3" = 3
    void audiooff();
    void audiofailoff();

    std::int32_t harga = 0;  // last value saved under "Harga"
    std::int32_t coba = 0;   // last value saved under "cobaa2"
    std::int32_t coba2 = 0;  // last value saved under "cobaa3"
    // Settle tasks started and not yet run, for the last word.
    std::int32_t pendingThird = 0;
    std::int32_t pendingFourth = 0;
};

}  // namespace wr
