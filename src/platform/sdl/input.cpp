/*
 * Collects SDL events into one pending FrameInput, which take() hands over and replaces with an
 * empty one. The mouse and the fingers share the same three pointer methods, and their places are
 * turned into page coordinates before they are stored. Beside that, the button each pointer went
 * down on is remembered across frames, only so that it can be drawn as pressed.
 */
#include "platform/sdl/input.hpp"

#include "platform/ui_hit.hpp"

namespace wr::sdl {

namespace {
constexpr std::int64_t kMouse = -1;
}  // namespace

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    // Relies on the letters in Key standing in alphabetical order without gaps: c is two after a,
    // so it gives the value two after Key::A.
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
    // Output pixels per window coordinate: a 2560 pixel output in a 1280 wide window gives 2, so a
    // mouse x of 100 becomes 200. A size of zero gives 1 instead of a division by zero.
    const float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1.0f;
    // Mouse positions come in window coordinates, finger positions as fractions of the window.
    const auto mouseAt = [&](int x, int y) {
        return box.toLogical({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    };
    const auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        // No ratio is needed here, as a fraction of the window is the same fraction of the output:
        // 0.5 of 2560 is 1280.
        return box.toLogical({f.x * outputSize.x, f.y * outputSize.y});
    };
    const auto finger = [](const SDL_TouchFingerEvent& f) { return static_cast<std::int64_t>(f.fingerId); };
    switch (e.type) {
        case SDL_KEYDOWN:
            // A key held down sends repeats, which must not count as new presses.
            if (e.key.repeat == 0) {
                if (auto k = keyFromSdl(e.key.keysym.sym)) pending_.keys.press(*k);
            }
            break;
        case SDL_KEYUP:
            if (auto k = keyFromSdl(e.key.keysym.sym)) pending_.keys.release(*k);
            break;
        // Mouse events that SDL makes up from touches are left out: the touches come as fingers.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                pointerDown(kMouse, mouseAt(e.button.x, e.button.y), program);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) pointerMove(kMouse, mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so each mouse Up has its Down.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                pointerUp(kMouse, mouseAt(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            pointerDown(finger(e.tfinger), fingerAt(e.tfinger), program);
            break;
        case SDL_FINGERMOTION:
            pointerMove(finger(e.tfinger), fingerAt(e.tfinger));
            break;
        case SDL_FINGERUP:
            pointerUp(finger(e.tfinger), fingerAt(e.tfinger));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                pending_.focusLost = true;
            }
            break;
        default:
            break;
    }
}

void Input::pointerDown(std::int64_t pointer, Vec2 logical, const Program& program) {
    pending_.pointers.push_back({PointerEvent::Kind::Down, pointer, logical});
    // Only for the looks: the program itself finds the button the pointer presses.
    if (const Object b = buttonAt(program, logical)) holds_[pointer] = b;
}

// The hold is left alone, so a button goes on looking pressed when the pointer slides off it.
void Input::pointerMove(std::int64_t pointer, Vec2 logical) {
    pending_.pointers.push_back({PointerEvent::Kind::Move, pointer, logical});
}

void Input::pointerUp(std::int64_t pointer, Vec2 logical) {
    pending_.pointers.push_back({PointerEvent::Kind::Up, pointer, logical});
    holds_.erase(pointer);
}

FrameInput Input::take() {
    // The holds are not part of the swap: a button stays held over many frames until its pointer
    // goes up.
    FrameInput out;
    std::swap(out, pending_);
    return out;
}

std::vector<Object> Input::held() const {
    std::vector<Object> out;
    for (const auto& [p, o] : holds_) {
        // A button can be gone while the pointer is still down on it; its entry then stays,
        // unused, until the pointer goes up. Two fingers on one button list it twice.
        if (o.alive()) out.push_back(o);
    }
    return out;
}

}  // namespace wr::sdl
