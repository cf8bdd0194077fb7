#pragma once
// Turns SDL's events into the game's per-frame input: keys pressed and released, and buttons
// pressed by the mouse or by fingers (several at once). A button acts when a pointer goes
// down on it, the moment a runner's player expects; it looks pressed while held.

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

// Whether leaving the window (focus lost, minimised) should pause the game as Escape would:
// only during a run that is going on, not paused already and not lost.
bool pausesOnFocusLoss(const Program& program);

class Input {
public:
    // `box`: where the page sits in the output; `pixelsPerPoint`: output pixels per window
    // coordinate (above 1 on high-density screens).
    void handle(const SDL_Event& e, const Program& program, const Letterbox& box, Vec2 windowSize, Vec2 outputSize);

    // Takes what was gathered for the next frame.
    FrameInput take();
    // Adds a key press to the next frame (the focus pause uses it).
    void press(Key k) { pending_.keys.press(k); }
    // Buttons held down now, for drawing.
    std::vector<Object> held() const;

private:
    void pointerDown(std::int64_t pointer, Vec2 logical, const Program& program);
    void pointerUp(std::int64_t pointer);

    FrameInput pending_;
    std::map<std::int64_t, Object> holds_;
};

}  // namespace wr::sdl
