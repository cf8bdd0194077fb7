#pragma once
// Turns SDL's events into the game's per-frame input: keys pressed and released, what the
// mouse and the fingers (several at once) did on the page (down, moves while down, up, each
// with its pointer's id and place), and the window losing focus. The program decides what
// these mean (which button a pointer presses, what a swipe is, whether leaving the window
// pauses); a button acts when a pointer goes down on it, the moment a runner's player
// expects, and looks pressed while held.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/keys.hpp"
#include "platform/program.hpp"
#include "platform/screen.hpp"

namespace wr::sdl {

std::optional<Key> keyFromSdl(SDL_Keycode code);

class Input {
public:
    // `box`: where the page sits in the output; `pixelsPerPoint`: output pixels per window
    // coordinate (above 1 on high-density screens).
    void handle(const SDL_Event& e, const Program& program, const Letterbox& box, Vec2 windowSize, Vec2 outputSize);

    // Takes what was gathered for the next frame.
    FrameInput take();
    // Buttons held down now, for drawing.
    std::vector<Object> held() const;

private:
    void pointerDown(std::int64_t pointer, Vec2 logical, const Program& program);
    void pointerMove(std::int64_t pointer, Vec2 logical);
    void pointerUp(std::int64_t pointer, Vec2 logical);

    FrameInput pending_;
    std::map<std::int64_t, Object> holds_;
    bool mouseDown_ = false;  // the mouse's moves count only while its button is held
};

}  // namespace wr::sdl
