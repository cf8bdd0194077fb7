#pragma once
// Turns SDL's events into the game's per-frame input: keys pressed and released, what the
// mouse and the fingers (several at once) did on the page (down, moves while down, up, each
// with its pointer's id and place), and the window losing focus. The program decides what
// these mean (which button a pointer presses, what a swipe is, whether leaving the window
// pauses); a button acts when a pointer goes down on it, the moment a runner's player
// expects, and looks pressed while held.
//
// Keys go through the player's bindings (program.keyBindings): a key given to an action comes
// as the game's key for it, and a default key no action keeps any longer comes as nothing.
//
// Game controllers (SDL's game-controller names): where the screen is played with keys (the
// run; see playedWithKeys) A jumps as Space, B slides as Down, X fires the skill as the X
// key and the d-pad's up and down are Up and Down. In the menus the d-pad and the left stick
// move a focus between the buttons (menu_focus.hpp), A presses the focused one as a click
// (Return while no focus is shown) and B goes back as Escape. Start and Back are Escape
// everywhere (pause, back). The keyboard's arrows walk the same focus in the menus, and
// Return presses the focused button while the focus shows (else it is the key, which Play
// answers). Controllers are opened when SDL reports them, at start and when
// plugged in later, and closed when pulled out.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/present/menu_focus.hpp"
#include "engine/present/pending_input.hpp"
#include "engine/present/screen.hpp"
#include "engine/runtime/frame_input.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/runtime/object.hpp"

namespace wr {
class Program;
}

namespace wr::sdl {

std::optional<Key> keyFromSdl(SDL_Keycode code);

class Input {
public:
    // Gathers into a pending input of its own, or into `pending` (the game loop's), which must
    // outlive it.
    Input();
    explicit Input(PendingInput& pending);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // `box`: where the page sits in the output; `windowSize` and `outputSize`: the window in
    // its own coordinates (the mouse's) and in output pixels (the box's), which differ on
    // high-density screens.
    void handle(const SDL_Event& e, const Program& program, const Letterbox& box, Vec2 windowSize, Vec2 outputSize);

    // Takes what was gathered for the next frame.
    FrameInput take();
    // Buttons held down now, for drawing.
    std::vector<Object> held() const;
    // The button with the focus ring now, or none (see MenuFocus::current).
    Object focus(const Program& program) { return focus_.current(program); }
    // Controllers open now.
    std::size_t controllers() const { return controllers_.size(); }
    // Rumbles every open controller that can for `ms` milliseconds (the game's pulse on a
    // hit); the number of controllers that took it.
    int rumble(int ms);

private:
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void padButton(const SDL_ControllerButtonEvent& b, bool down, const Program& program);
    void padAxis(const SDL_ControllerAxisEvent& a, const Program& program);
    // An arrow or Return in a menu, taken for the focus; false when it is the game's key.
    bool menuKey(SDL_Keycode code, const Program& program);

    std::unique_ptr<PendingInput> own_;
    PendingInput& pending_;
    bool mouseDown_ = false;  // the mouse's moves count only while its button is held
    MenuFocus focus_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    // The key each held pad button pressed, so that letting go releases that same key even
    // when the screen changed in between (per controller and button).
    std::map<std::pair<SDL_JoystickID, int>, Key> padKeys_;
    // Where each stick axis points now (-1, 0, 1), so that one push moves the focus once.
    std::map<std::pair<SDL_JoystickID, int>, int> stick_;
};

}  // namespace wr::sdl
