/*
 * Sells characters 2 and 3 against the saved fish money. A purchase tests the money, writes the
 * marker to the shared field and the store, hides the buy controls, charges the price and sets an
 * in-memory flag. aktifnonaktifshop reads the markers to lay out its pages, and animasikucingshop
 * reads the flags before it plays a preview. tick handles the development keys alone.
 */
#include "shop/dibelishop.hpp"

#include <string>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "shop/cat_prices.hpp"
#include "state/markers.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void dibelishop::describe(TypeBuilder<dibelishop>& type) {
    type.field("nonaktifbutton", &dibelishop::nonaktifbutton)
        .field("nonaktifbutton2", &dibelishop::nonaktifbutton2)
        .field("nonaktifbutton3", &dibelishop::nonaktifbutton3)
        .action("beli2", &dibelishop::beli2)
        .action("beli3", &dibelishop::beli3);
}

// In memory only: from now on an absent marker reads as "not bought".
void dibelishop::start() {
    shared(game()).dibelishop.dibeli2 = std::string(markers::bukandorun2);
    shared(game()).dibelishop.dibeli3 = std::string(markers::bukandorun3);
}

void dibelishop::tick() {
    Store& store = game().store();
    auto& d = shared(game()).dibelishop;
    if (game().keyPressed(Key::M)) {
        d.dibeli2 = std::string(markers::bukandorun2);
        d.dibeli3 = std::string(markers::bukandorun3);
        store.set(keys::beli2, d.dibeli2);
        store.set(keys::beli3, d.dibeli3);
        nonaktifbutton.show();
        nonaktifbutton2.show();
        nonaktifbutton3.show();
        auto& s = shared(game()).score;
        // The shared score field keeps the sum before rounding and the store gets it rounded: 40
        // saved fish become 550.
        s.jumlahuanguang = store.get(keys::Uangikan, 0.0f) + 510.0f;
        store.set(keys::Uangikan, roundHalfEven(s.jumlahuanguang));
    }
    if (game().keyPressed(Key::B)) store.set(keys::Uangikan, 5.0f);
    if (game().keyPressed(Key::N)) store.set(keys::Uangikan, 510.0f);
}

void dibelishop::beli2() {
    Store& store = game().store();
    const float money = store.get(keys::Uangikan, 0.0f);
    // The limit is one below the price: 500 fish passes and leaves 0, 499 returns with nothing
    // changed. Written as a negated test, it also refuses a NaN.
    if (!(money > kCat2Price.moreThan)) return;
    auto& d = shared(game()).dibelishop;
    d.dibeli2 = std::string(markers::dorun2);
    store.set(keys::beli2, d.dibeli2);
    nonaktifbutton.hide();
    nonaktifbutton2.hide();
    auto& s = shared(game()).score;
    s.jumlahuanguang = store.get(keys::Uangikan, 0.0f) - kCat2Price.price;
    store.set(keys::Uangikan, roundHalfEven(s.jumlahuanguang));
    // Not written to the store here, unlike the marker; the preview cat goes by this flag.
    d.sudahdibeli2 = true;
}

void dibelishop::beli3() {
    Store& store = game().store();
    const float money = store.get(keys::Uangikan, 0.0f);
    // Here 210 fish passes and leaves 0, and 209 is refused.
    if (!(money > kCat3Price.moreThan)) return;
    auto& d = shared(game()).dibelishop;
    d.dibeli3 = std::string(markers::dorun3);
    store.set(keys::beli3, d.dibeli3);
    nonaktifbutton.hide();
    nonaktifbutton3.hide();
    auto& s = shared(game()).score;
    s.jumlahuanguang = store.get(keys::Uangikan, 0.0f) - kCat3Price.price;
    store.set(keys::Uangikan, roundHalfEven(s.jumlahuanguang));
    d.sudahdibeli3 = true;
}

}  // namespace wr
