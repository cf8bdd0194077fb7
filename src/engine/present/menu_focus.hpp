#pragma once
// A pointer-free way through the menus: one button holds the focus, a direction moves it to
// the nearest button that way, and confirming presses it as a click would. The focus is
// shown only once the player moves it and hidden again when a pointer is used; a front end
// draws it as a ring around the button (a DrawItem::Kind::Focus in the draw list).
//
// Screens that are played with keys (the run, whose touch pads stand for keys) have no
// focus: there the pad's buttons are keys. `playedWithKeys` tells them from the menus.

#include <cstdint>
#include <vector>

#include "engine/runtime/object.hpp"

namespace wr {

class Program;

enum class FocusMove : std::uint8_t { Up, Down, Left, Right };

// True while a shown, interactable button stands for a key (a touch pad for jumping or
// sliding): the screen is played with keys, not walked through button by button.
bool playedWithKeys(const Program& program);

// The buttons the focus may rest on, in scene order: shown, interactable, with bindings or
// a key to press, and on top at their centre (a click there would reach them).
std::vector<Object> focusableButtons(const Program& program);

class MenuFocus {
public:
    // Moves the focus to the nearest focusable button in that direction (it stays where it
    // is when there is none). The first move after the focus was hidden only shows it again
    // where it was; when its button has gone, on the screen's first choice (see `current`).
    void move(FocusMove direction, const Program& program);
    // A pointer was used: the focus goes out of sight (it keeps its button for the next move).
    void hide() { visible_ = false; }
    bool visible() const { return visible_; }
    // The button that holds the focus now, or none while it is hidden or the screen is
    // played with keys. When its button has gone (another screen, a closed panel) it moves to
    // the screen's first choice: a button that Return or Space presses, else the one nearest
    // the page's centre.
    Object current(const Program& program);

private:
    Object focused_;
    bool visible_ = false;
};

}  // namespace wr
