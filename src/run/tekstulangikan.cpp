/*
 * Keeps the run's fish count in a shared field and takes touches over through two flags. A bone's
 * contact sets uang and clears pencacah; the tick adds one and sets pencacah, so a touch is not
 * counted again in later ticks.
 */
#include "run/tekstulangikan.hpp"

#include <cstdint>

#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void tekstulangikan::describe(TypeBuilder<tekstulangikan>& type) { type.state("uangText", &tekstulangikan::uangText); }

void tekstulangikan::start() {
    shared(game()).tekstulangikan.jumlahuang = 0.0f;
    uangText = object();
    uangText.setText("x " + numberText(std::int32_t{0}));
}

void tekstulangikan::tick() {
    SharedFields::Tulangikan2Fields& bone = shared(game()).tulangikan2;
    float& count = shared(game()).tekstulangikan.jumlahuang;
    if (bone.uang && !bone.pencacah) {
        count += 1.0f;
        bone.pencacah = true;
    }
    shown_.show(uangText, "x ", roundHalfEven(count));
}

}  // namespace wr
