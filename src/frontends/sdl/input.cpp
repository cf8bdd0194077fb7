/*
 * Sorts each SDL event into one of three uses: a pointer action or key gathered in the pending
 * input, a move of the menu focus, or a change in the set of open controllers. handle is the way
 * in, and playedWithKeys decides whether the d-pad, stick and arrows act as game keys or walk the
 * focus. Keyboard keys pass through the player's bindings, while pad keys go to the pending input
 * directly. What was gathered stays there until take hands it over for a frame. Mouse and touch
 * hide the focus, so the ring shows only for those who steer with keys or a pad.
 */
#include "frontends/sdl/input.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <memory>

#include "engine/runtime/program.hpp"

namespace wr::sdl {

namespace {
// The mouse goes through the same pointer calls as the fingers, so it needs an id of its own
// beside SDL's finger ids.
constexpr std::int64_t kMouse = -1;
// A stick counts as pushed beyond half way and as back once under a quarter.
constexpr int kStickPushed = 16384;
constexpr int kStickBack = 8192;

// Empty for a button off the d-pad, which lets padButton go on to its other cases.
std::optional<FocusMove> focusMoveOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return FocusMove::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return FocusMove::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return FocusMove::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return FocusMove::Right;
        default: return std::nullopt;
    }
}

// The key a pad button stands for where the screen is played with keys.
std::optional<Key> playKeyOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B: return Key::Down;
        case SDL_CONTROLLER_BUTTON_X: return Key::X;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}
}  // namespace

// own_ is declared before pending_ in the class, so it is already made when the reference is bound
// to it. Swapping the two members would bind to nothing.
Input::Input() : own_(std::make_unique<PendingInput>()), pending_(*own_) {}

// own_ stays null here: the gathered input belongs to the caller.
Input::Input(PendingInput& pending) : pending_(pending) {}

Input::~Input() {
    for (const auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// `deviceIndex` is SDL's place in the device list, which shifts as devices come and go. The map is
// therefore keyed by the instance id, which the later button, axis and removal events carry.
void Input::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL may report a controller that is open already (one found at start is reported too).
    if (!controllers_.emplace(id, c).second) SDL_GameControllerClose(c);
}

// An id not in the map is ignored, as for a device that was never opened as a controller.
void Input::controllerRemoved(SDL_JoystickID id) {
    const auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // Its held buttons are let go.
    for (auto k = padKeys_.begin(); k != padKeys_.end();) {
        // The release is sent from the stored key, or the game would go on seeing it held. Erasing
        // gives the next iterator, so the loop steps forward only in the other branch.
        if (k->first.first == id) {
            pending_.keyUp(k->second);
            k = padKeys_.erase(k);
        } else {
            ++k;
        }
    }
    for (auto a = stick_.begin(); a != stick_.end();) a = a->first.first == id ? stick_.erase(a) : std::next(a);
}

// A press does one of three things: moves the focus, clicks the focused button, or presses a key.
// Only the last leaves an entry in padKeys_ for the release to find.
void Input::padButton(const SDL_ControllerButtonEvent& b, bool down, const Program& program) {
    const std::pair<SDL_JoystickID, int> which{b.which, b.button};
    if (!down) {
        // The release asks the stored entry, not the screen. If A went down as Space in a run and
        // a menu is up when it is let go, Space is still released. A press that moved the focus or
        // clicked has no entry and needs no release.
        if (const auto it = padKeys_.find(which); it != padKeys_.end()) {
            pending_.keyUp(it->second);
            padKeys_.erase(it);
        }
        return;
    }
    std::optional<Key> key;
    if (playedWithKeys(program)) {
        key = playKeyOf(b.button);
    } else if (const std::optional<FocusMove> m = focusMoveOf(b.button)) {
        focus_.move(*m, program);
    } else if (b.button == SDL_CONTROLLER_BUTTON_A) {
        if (const Object f = focus_.current(program)) {
            pending_.click(f);
        } else {
            key = Key::Return;
        }
    } else if (b.button == SDL_CONTROLLER_BUTTON_B || b.button == SDL_CONTROLLER_BUTTON_START ||
               b.button == SDL_CONTROLLER_BUTTON_BACK) {
        key = Key::Escape;
    }
    if (key) {
        pending_.keyDown(*key);
        padKeys_[which] = *key;
    }
}

// True means the key is used up here and handle must not pass it on as a key press.
bool Input::menuKey(SDL_Keycode code, const Program& program) {
    if (playedWithKeys(program)) return false;
    std::optional<FocusMove> move;
    switch (code) {
        case SDLK_UP: move = FocusMove::Up; break;
        case SDLK_DOWN: move = FocusMove::Down; break;
        case SDLK_LEFT: move = FocusMove::Left; break;
        case SDLK_RIGHT: move = FocusMove::Right; break;
        case SDLK_RETURN:
            // With no ring on screen the player can't see what Return would press, so it stays an
            // ordinary key.
            if (!focus_.visible()) return false;
            if (const Object f = focus_.current(program)) {
                pending_.click(f);
                return true;
            }
            return false;
        default: return false;
    }
    focus_.move(*move, program);
    return true;
}

// Turns a stick's continuous values into single steps. Between the two thresholds no branch
// applies and the old direction stands: 17000 gives 1, falling to 10000 keeps 1, and 8000 gives 0,
// after which a new push counts again.
void Input::padAxis(const SDL_ControllerAxisEvent& a, const Program& program) {
    if (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // An axis seen for the first time gets a 0 entry, the centre.
    int& was = stick_[{a.which, a.axis}];
    const int v = a.value;
    int now = was;
    if (v >= kStickPushed) now = 1;
    else if (v <= -kStickPushed) now = -1;
    else if (v > -kStickBack && v < kStickBack) now = 0;
    if (now == was) return;
    // Stored even where the screen is played with keys, so a stick still pushed when a menu
    // appears doesn't move the focus until it has come back.
    was = now;
    if (now == 0 || playedWithKeys(program)) return;
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        focus_.move(now > 0 ? FocusMove::Right : FocusMove::Left, program);
    } else {
        // SDL's vertical axis grows downwards, so a positive value is Down.
        focus_.move(now > 0 ? FocusMove::Down : FocusMove::Up, program);
    }
}

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    // Needs the letters in Key to stand in alphabetical order without gaps, as SDL's do: SDLK_c is
    // 2 past SDLK_a and becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    switch (code) {
        case SDLK_DOWN: return Key::Down;
        case SDLK_UP: return Key::Up;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        default: return std::nullopt;
    }
}

void Input::handle(const SDL_Event& e, const Program& program, const Letterbox& box, Vec2 windowSize, Vec2 outputSize) {
    // Output pixels per window unit: a window 1280 wide with an output of 2560 gives 2, so a mouse
    // at x 100 is at pixel 200. A window without size gets 1 instead of a division by zero.
    const float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1.0f;
    // Mouse positions come in window coordinates, finger positions as fractions of the window.
    const auto mouseAt = [&](int x, int y) {
        return box.toLogical({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    };
    const auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        return box.toLogical({f.x * outputSize.x, f.y * outputSize.y});
    };
    const auto finger = [](const SDL_TouchFingerEvent& f) { return static_cast<std::int64_t>(f.fingerId); };
    switch (e.type) {
        // The player's keys stand for the game's (key_bindings.hpp).
        case SDL_KEYDOWN:
            // The menu sees the raw key before the bindings do, so the arrows walk the focus
            // whatever the player bound them to. Repeats are dropped, so holding an arrow moves
            // the focus once.
            if (e.key.repeat == 0 && !menuKey(e.key.keysym.sym, program)) {
                if (auto k = keyFromSdl(e.key.keysym.sym)) {
                    if (auto g = program.keyBindings.gameKey(*k)) pending_.keyDown(*g);
                }
            }
            break;
        case SDL_KEYUP:
            if (auto k = keyFromSdl(e.key.keysym.sym)) {
                if (auto g = program.keyBindings.gameKey(*k)) pending_.keyUp(*g);
            }
            break;
        // Mouse events that SDL makes up from touches are left out: the touches come as fingers.
        case SDL_MOUSEBUTTONDOWN:
            // Every real mouse button hides the focus, but only the left one presses.
            if (e.button.which != SDL_TOUCH_MOUSEID) focus_.hide();
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                pending_.pointerDown(kMouse, mouseAt(e.button.x, e.button.y), program);
            }
            break;
        case SDL_MOUSEMOTION:
            // A motion event without actual movement leaves the focus alone.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.xrel != 0 || e.motion.yrel != 0)) focus_.hide();
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                pending_.pointerMove(kMouse, mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // An up whose down was not taken here is ignored, so the game sees no release without
            // a press.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                pending_.pointerUp(kMouse, mouseAt(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            focus_.hide();
            pending_.pointerDown(finger(e.tfinger), fingerAt(e.tfinger), program);
            break;
        case SDL_FINGERMOTION: pending_.pointerMove(finger(e.tfinger), fingerAt(e.tfinger)); break;
        case SDL_FINGERUP: pending_.pointerUp(finger(e.tfinger), fingerAt(e.tfinger)); break;
        // SDL uses `which` in two ways: a device index when added, an instance id when removed.
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: padButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN, program); break;
        case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis, program); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                pending_.focusLost();
            }
            break;
        default: break;
    }
}

int Input::rumble(int ms) {
    int took = 0;
    // The clamp comes before the cast, since -1 as a Uint32 would be a rumble of over four billion
    // milliseconds.
    const auto length = static_cast<Uint32>(std::max(ms, 0));
    for (const auto& [id, c] : controllers_) {
        // SDL returns 0 on success, so controllers that can't rumble are not counted.
        if (SDL_GameControllerRumble(c, 0xC000, 0xC000, length) == 0) ++took;
    }
    return took;
}

FrameInput Input::take() { return pending_.take(); }

std::vector<Object> Input::held() const { return pending_.held(); }

}  // namespace wr::sdl
