#pragma once
// Ours, beyond the game's rules: in the character shop a purchase the player cannot afford
// does nothing at all, not even a sound. Bound on a buy button before the purchase itself,
// `beli2` and `beli3` test the saved fish money as the purchase will and, when it is short,
// show the failure cue `cue` for a moment; the scene's RefusalNote then shows "Not enough
// fish" beside it. It writes nothing.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class ShortOfFish : public Component {
public:
    Object cue;  // a failure sound object of its own, shown at each refusal

    static constexpr std::string_view typeName = "ShortOfFish";
    static void describe(TypeBuilder<ShortOfFish>& type);

    void beli2();  // before dibelishop.beli2: is the money short of character 2?
    void beli3();  // before dibelishop.beli3: of character 3?

private:
    void refuseIfShort(float moreThan);
    void cueOff();
};

}  // namespace wr
