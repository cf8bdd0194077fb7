/*
 * Tests the saved money against the same limits as dibelishop and, when it falls short, shows the
 * cue and has a task hide it.
 */
#include "shop/ShortOfFish.hpp"

#include "engine/runtime/type_builder.hpp"
#include "engine/save/store.hpp"
#include "shop/cat_prices.hpp"
#include "state/save_keys.hpp"

namespace wr {

namespace {
// As long as the heart shop's failure cue.
constexpr float kRefusedCue = 0.1f;
}  // namespace

void ShortOfFish::describe(TypeBuilder<ShortOfFish>& type) {
    type.field("cue", &ShortOfFish::cue).action("beli2", &ShortOfFish::beli2).action("beli3", &ShortOfFish::beli3);
}

void ShortOfFish::beli2() { refuseIfShort(kCat2Price.moreThan); }

void ShortOfFish::beli3() { refuseIfShort(kCat3Price.moreThan); }

void ShortOfFish::refuseIfShort(float moreThan) {
    // 499 fish is short for character 2, 500 is enough.
    if (game().store().get(keys::Uangikan, 0.0f) > moreThan) return;
    cue.show();
    startTask<&ShortOfFish::cueOff>(kRefusedCue);
}

// RefusalNote needs to see the cue hidden before it can notice the next refusal.
void ShortOfFish::cueOff() { cue.hide(); }

}  // namespace wr
