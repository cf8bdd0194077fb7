#pragma once
// Ours, beyond the game's rules: a way past the welcome and the story for a player who does
// not want to sit through them. The Skip button (`button`) is hidden at the start and shown
// `delay` seconds of game time later; the scene binds it, with Space and Return as its keys,
// to `skip`, which does what the story's end button does: the first-run sequence counts as
// shown, the first cat is chosen, and the run starts with time scale 1. Once `until` shows
// (the story's own end button, which answers the same keys), the Skip button goes again, so
// a key presses one button only.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class SkipStory : public Component {
public:
    Object button;       // the Skip button
    float delay = 1.0f;  // seconds of game time before it shows
    Object until;        // once this shows, the Skip button is hidden for good (may be empty)

    static constexpr std::string_view typeName = "SkipStory";
    static void describe(TypeBuilder<SkipStory>& type);

    void start() override;
    void tick() override;

    void skip();

private:
    void showButton();

    bool done_ = false;  // hidden for good once `until` showed
};

}  // namespace wr
