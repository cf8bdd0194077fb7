/*
 * Leads to the character shop and tops up the saved fish money through one shared helper.
 */
#include "shop/prashop.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr {

void prashop::describe(TypeBuilder<prashop>& type) {
    type.state("tambahuang", &prashop::tambahuang)
        .action("shopcharacter", &prashop::shopcharacter)
        .action("tambahduet", &prashop::tambahduet)
        .action("tambahduet2", &prashop::tambahduet2);
}

void prashop::shopcharacter() {
    game().loadScene(scenes::characterShop);
    // Sets normal speed whatever the scale was in the hub.
    game().setTimeScale(1.0f);
}

void prashop::tambahduet() { add(50.0f); }

void prashop::tambahduet2() { add(10.0f); }

void prashop::add(float fish) {
    Store& store = game().store();
    // Starts from the saved money, not from the last sum, so changes made elsewhere are kept.
    tambahuang = store.get(keys::Uangikan, 0.0f) + fish;
    store.set(keys::Uangikan, roundHalfEven(tambahuang));
}

}  // namespace wr
