/*
 * Sells heart slots three to five and keeps the price label and buttons in step with the store.
 * tambahnyawa picks the sale by the saved slot count, buySlot books it, and a delayed settle task
 * opens the gate for the next one. tick redraws from the saved values each frame, so purchases and
 * resets need not touch the labels. The gates are saved under `cobaa2` and `cobaa3`.
 */
#include "shop/shopheart.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {
constexpr float kSettleWait = 0.3f;
constexpr float kHeartBoughtCue = 0.3f;
constexpr float kHeartRefusedCue = 0.1f;
}  // namespace

void shopheart::describe(TypeBuilder<shopheart>& type) {
    type.field("nonaktifbutton", &shopheart::nonaktifbutton)
        .field("nonaktifbutton2", &shopheart::nonaktifbutton2)
        .field("hargasetelah", &shopheart::hargasetelah)
        .field("hargaawal", &shopheart::hargaawal)
        .field("audio", &shopheart::audio)
        .field("audiofail", &shopheart::audiofail)
        .field("hargaText", &shopheart::hargaText)
        .state("harga", &shopheart::harga)
        .state("coba", &shopheart::coba)
        .state("coba2", &shopheart::coba2)
        .action("tambahnyawa", &shopheart::tambahnyawa);
}

// With no price saved the label shows 0.
void shopheart::showPrice() { hargaText.setText("Price " + numberText(game().store().get(keys::Harga, 0)) + "$"); }

void shopheart::start() { showPrice(); }

void shopheart::tick() {
    Store& store = game().store();
    const auto slots = [&] { return store.get(keys::nyawakucing, 0); };
    showPrice();
    // Below 2 slots neither this nor the next branch runs, and both price objects keep their
    // state.
    if (slots() == 2) {
        hargasetelah.hide();
        hargaawal.show();
    }
    if (slots() == 3 || slots() == 4) {
        hargasetelah.show();
        hargaawal.hide();
    }
    if (slots() > 4) {
        nonaktifbutton.hide();
        nonaktifbutton2.hide();
        shared(game()).nyawa.health = 5;
    }
    if (slots() <= 4) {
        nonaktifbutton.show();
        nonaktifbutton2.show();
        shared(game()).nyawa.health = 5;
    }
    if (game().keyPressed(Key::C)) reset(true);
    if (game().keyPressed(Key::V)) reset(false);
}

// Six checks in a fixed order, each reading the store afresh. The next slot's gate opens only
// 0.3 s after a purchase, so one tap buys at most one slot.
void shopheart::tambahnyawa() {
    Store& store = game().store();
    const auto money = [&] { return store.get(keys::Uangikan, 0.0f); };
    const auto slots = [&] { return store.get(keys::nyawakucing, 0); };

    // With 260 fish and 2 slots, this sale leaves 210 fish and 3 slots. That would be enough for
    // the next sale at once, but its gate waits for settleThird, so the tap ends there.
    if (money() > 49.0f && slots() == 2) {
        buySlot(50.0f);
        // Counts settle tasks still to run, so destroyed knows whether a gate is owed.
        ++pendingThird;
        startTask<&shopheart::settleThird>(kSettleWait);
        harga = 210;
        store.set(keys::Harga, harga);
    }
    // After the sale above the slot count is 3, so this does not also play the failure cue.
    if (!(money() > 49.0f) && slots() == 2) failCue();

    if (money() > 209.0f && slots() == 3 && store.get(keys::cobaa2, 0) == 2) {
        buySlot(210.0f);
        ++pendingFourth;
        startTask<&shopheart::settleFourth>(kSettleWait);
        harga = 450;
        store.set(keys::Harga, harga);
    }
    if (!(money() > 209.0f) && slots() == 3 && store.get(keys::cobaa2, 0) == 2) failCue();

    // The last sale: no gate follows it, and at 5 slots tick hides the buttons.
    if (money() > 449.0f && slots() == 4 && store.get(keys::cobaa3, 0) == 3) buySlot(450.0f);
    if (!(money() > 449.0f) && slots() == 4 && store.get(keys::cobaa3, 0) == 3) failCue();
}

void shopheart::buySlot(float price) {
    Store& store = game().store();
    auto& n = shared(game()).nyawa;
    // The new count is worked out from the store; the shared field only receives it.
    n.numofHearts = store.get(keys::nyawakucing, 0) + 1;
    store.set(keys::nyawakucing, n.numofHearts);
    auto& s = shared(game()).score;
    s.jumlahuanguang = store.get(keys::Uangikan, 0.0f) - price;
    store.set(keys::Uangikan, roundHalfEven(s.jumlahuanguang));
    audio.show();
    startTask<&shopheart::audiooff>(kHeartBoughtCue);
}

void shopheart::failCue() {
    audiofail.show();
    startTask<&shopheart::audiofailoff>(kHeartRefusedCue);
}

void shopheart::reset(bool extraMoney) {
    Store& store = game().store();
    shared(game()).nyawa.numofHearts = 2;
    store.set(keys::nyawakucing, 2);
    auto& s = shared(game()).score;
    // C adds 510 to the saved money; V sets it to 5 whatever it was.
    s.jumlahuanguang = extraMoney ? store.get(keys::Uangikan, 0.0f) + 510.0f : 5.0f;
    store.set(keys::Uangikan, roundHalfEven(s.jumlahuanguang));
    harga = 50;
    store.set(keys::Harga, harga);
    // With the gates closed, slots four and five again wait for the sale before them to settle.
    coba = 0;
    store.set(keys::cobaa2, coba);
    coba2 = 0;
    store.set(keys::cobaa3, coba2);
}

void shopheart::settleThird() {
    --pendingThird;
    // 2 is the value tambahnyawa asks for at 3 slots, so saving it permits the sale of the fourth.
    coba = 2;
    game().store().set(keys::cobaa2, coba);
}

void shopheart::settleFourth() {
    --pendingFourth;
    coba2 = 3;
    game().store().set(keys::cobaa3, coba2);
}

// The scene is going: a settle task that has not run yet never will, so its gate is saved now.
void shopheart::destroyed() {
    if (pendingThird > 0) settleThird();
    if (pendingFourth > 0) settleFourth();
    pendingThird = 0;
    pendingFourth = 0;
}

void shopheart::audiooff() { audio.hide(); }

void shopheart::audiofailoff() { audiofail.hide(); }

}  // namespace wr
