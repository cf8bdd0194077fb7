#pragma once
// What a front end does for the game loop (game_loop.hpp): tell the time, show a draw list in
// its window or canvas, carry out what the sound plan decides, apply the player's settings and
// pulse a vibrating device.
// The loop calls it; the desktop (SDL), the browser page and tests implement it, each its own
// way, so that the loop itself knows no window, no page and no audio library.

#include "engine/present/draw_list.hpp"
#include "engine/present/screen.hpp"
#include "engine/present/sound_plan.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

class Program;

// What is drawn on, in pixels (a window's output, a canvas): the page is letterboxed into it.
struct OutputSize {
    int width = 0;
    int height = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Now, in milliseconds on a steady clock of any origin.
    virtual double nowMs() = 0;
    virtual OutputSize outputSize() = 0;
    // Shows `list`, the logical 1280 x 720 page placed in the output by `box`. Called only
    // when the picture differs from the one last shown, or that one was lost.
    virtual void draw(const DrawList& list, const Letterbox& box) = 0;
    // Carries out one tick's sound decisions, in their order (sound_plan.hpp).
    virtual void playSounds(const SoundPlan::Decisions& decisions) = 0;
    // The player's settings were read, or changed (by a key of the front end, by a menu's
    // switch): apply them, the sound's mute above all.
    virtual void applySettings(const Program& program) = 0;
    // The game asked for a pulse of vibration this long (in milliseconds; the longest of the
    // tick's frames): a phone's or a gamepad's, where the device has one. None by default.
    virtual void vibrate(int /*ms*/) {}
    // The button with the menu focus ring, if the host shows one (a gamepad walks the
    // buttons); none by default.
    virtual Object focus(const Program&) { return {}; }
    // Which hints the device shows (draw_list.hpp): keys by default, taps and swipes on a
    // device with only a touch screen.
    virtual Hint shownHints() const { return Hint::Keys; }
};

}  // namespace wr
