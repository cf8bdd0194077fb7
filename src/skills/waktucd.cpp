/*
 * Counts shared counters down under flags that belong to each label. An action only sets a flag;
 * tick passes each counter with its flag to count, which lowers, shows and finally resets it.
 * Because the counters are shared, two labels with the same flag on both subtract and the counter
 * falls twice as fast.
 */
#include "skills/waktucd.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {
// The lock times of skills 1, 2 and 3, where each counter starts and returns to.
constexpr float kStart1 = 15.0f;
constexpr float kStart2 = 30.0f;
constexpr float kStart3 = 20.0f;
}  // namespace

void waktucd::describe(TypeBuilder<waktucd>& type) {
    type.state("scoreText", &waktucd::scoreText)
        .field("pointPerSecond", &waktucd::pointPerSecond)
        .state("cdon", &waktucd::cdon)
        .state("cdon2", &waktucd::cdon2)
        .state("cdon3", &waktucd::cdon3)
        .action("cdonof", &waktucd::cdonof)
        .action("cdonof2", &waktucd::cdonof2)
        .action("cdonof3", &waktucd::cdonof3);
}

void waktucd::start() {
    scoreText = object();
    auto& w = shared(game()).waktucd;
    w.scoreCount = kStart1;
    w.scoreCount2 = kStart2;
    w.scoreCount3 = kStart3;
    cdon3 = false;
    cdon = false;
    cdon2 = false;
}

void waktucd::tick() {
    auto& w = shared(game()).waktucd;
    count(w.scoreCount, cdon, kStart1);
    count(w.scoreCount2, cdon2, kStart2);
    count(w.scoreCount3, cdon3, kStart3);
}

void waktucd::count(float& counter, bool& on, float startValue) {
    if (!on) return;
    // Rounding goes to the nearest number, so the label reads 14 from 14.5 down to 13.5.
    counter -= pointPerSecond * game().frameTime();
    // The last frame shows where the counter went, at most one step below zero: " 0".
    shown_.show(scoreText, " ", roundHalfEven(counter));
    // Reset only after the text is written, so the label keeps its last number instead of jumping
    // back to 15.
    if (counter <= 0.0f) {
        counter = startValue;
        on = false;
    }
}

void waktucd::cdonof() { cdon = true; }
void waktucd::cdonof2() { cdon2 = true; }
void waktucd::cdonof3() { cdon3 = true; }

}  // namespace wr
