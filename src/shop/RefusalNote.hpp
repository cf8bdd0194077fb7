#pragma once
// Looks only: a word beside a shop's failure cue. When the cue object is shown (a purchase the
// player cannot afford), the note is shown for `seconds` of game time, counted from the latest
// refusal; the short cue alone said too little. It writes nothing.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class RefusalNote : public Component {
public:
    Object cue;            // the failure cue, shown by the shop at each refusal
    Object note;           // what to show ("Not enough fish")
    float seconds = 1.5f;  // how long the note stays after the latest refusal

    static constexpr std::string_view typeName = "RefusalNote";
    static void describe(TypeBuilder<RefusalNote>& type);

    void start() override;
    void tick() override;

private:
    bool cueWasShown_ = false;
    double hideAt_ = -1.0;
};

}  // namespace wr
