#pragma once
// A countdown label of the skill bar: three counters, one per skill, shared by every countdown
// label (class-level `waktucd.scoreCount..3`), each switched on by its action, counting down
// at `pointPerSecond` in game time, shown on the label as a whole number in every frame it
// counts (the text made anew only when that number changes), and back at its start value
// (15, 30, 20) and off once it reaches 0.
//
// The start step resets all three counters and switches this label's counting off. A label
// first shown by the same press that switches it on starts after that press and so switches
// the countdown off again: the label must have started (been shown) before the first press.

#include <string_view>

#include "engine/runtime/component.hpp"
#include "state/number_label.hpp"

namespace wr {

class waktucd : public Component {
public:
    Object scoreText;             // the label written: its own object's, taken at the start step
    float pointPerSecond = 0.0f;  // how much a counter goes down per second of game time
    bool cdon = false;            // counter 1 is counting
    bool cdon2 = false;
    bool cdon3 = false;

    static constexpr std::string_view typeName = "waktucd";
    static void describe(TypeBuilder<waktucd>& type);

    void start() override;
    void tick() override;

    void cdonof();
    void cdonof2();
    void cdonof3();

private:
    void count(float& counter, bool& on, float startValue);

    NumberLabel shown_;
};

}  // namespace wr
