#pragma once
// The main menu's stand-in until the game's menus exist: a button that plays a click and
// fills a heart a step at a time, a count of the clicks, a cooldown sweep that turns, and
// the ways into a run and to the character choice.

#include <cstdint>
#include <string_view>

#include "platform/component.hpp"

namespace wr {

class showcase : public Component {
public:
    Object clickSound;  // a sound object, shown to play
    Object meter;       // an image filled a step per click
    Object counter;     // a label: "Clicks: N"
    Object sweep;       // an image whose fill turns once every `sweepSeconds`
    float step = 0.25f;
    float sweepSeconds = 3.0f;
    std::int32_t clicks = 0;

    static constexpr std::string_view typeName = "showcase";
    static void describe(TypeBuilder<showcase>& type);

    void start() override;
    void tick() override;
    void Click();
    void Play();        // a run (scene 1) at time scale 1; a fresh store gets two heart slots first
    void Characters();  // the character choice (scene 2) at time scale 1
};

}  // namespace wr
