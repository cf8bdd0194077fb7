#pragma once
// What a front end gathers between two frames, in the game's own terms: keys pressed and
// released, the pointers' downs, moves and ups (each with its pointer's id and logical page
// place), buttons pressed by name and the window losing the player's attention. The program
// decides what these mean (which button a pointer presses, what a swipe is, whether leaving
// pauses); this only keeps them in order, and remembers which button each pointer holds
// down, so that it can be drawn pressed.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/frame_input.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

class Program;

class PendingInput {
public:
    void keyDown(Key key) { pending_.keys.press(key); }
    void keyUp(Key key) { pending_.keys.release(key); }
    void pointerDown(std::int64_t pointer, Vec2 logical, const Program& program);
    void pointerMove(std::int64_t pointer, Vec2 logical);
    void pointerUp(std::int64_t pointer, Vec2 logical);
    void focusLost() { pending_.focusLost = true; }
    // A button pressed by name (a gamepad pressing the focused one).
    void click(Object button) { pending_.clicks.push_back(button); }

    // Takes what was gathered for the next frame.
    FrameInput take();
    // Nothing gathered since the last take.
    bool empty() const;
    // Buttons held down now, for drawing.
    std::vector<Object> held() const;

private:
    FrameInput pending_;
    std::map<std::int64_t, Object> holds_;
};

}  // namespace wr
