#include "platform/sdl/input.hpp"

#include "platform/ui_hit.hpp"

namespace wr::sdl {

namespace {
constexpr std::int64_t kMouse = -1;
}  // namespace

std::optional<Key> keyFromSdl(SDL_Keycode code) {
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
    const float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1.0f;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) {
                if (auto k = keyFromSdl(e.key.keysym.sym)) pending_.keys.press(*k);
            }
            break;
        case SDL_KEYUP:
            if (auto k = keyFromSdl(e.key.keysym.sym)) pending_.keys.release(*k);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 out{static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
                pointerDown(kMouse, box.toLogical(out), program);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) pointerUp(kMouse);
            break;
        case SDL_FINGERDOWN: {
            // Finger positions come as fractions of the window.
            const Vec2 out{e.tfinger.x * outputSize.x, e.tfinger.y * outputSize.y};
            pointerDown(static_cast<std::int64_t>(e.tfinger.fingerId), box.toLogical(out), program);
            break;
        }
        case SDL_FINGERUP:
            pointerUp(static_cast<std::int64_t>(e.tfinger.fingerId));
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
    pending_.pointerDowns.push_back(logical);
    // Only for the looks: the program itself finds the button the pointer presses.
    if (const Object b = buttonAt(program, logical)) holds_[pointer] = b;
}

void Input::pointerUp(std::int64_t pointer) { holds_.erase(pointer); }

FrameInput Input::take() {
    FrameInput out;
    std::swap(out, pending_);
    return out;
}

std::vector<Object> Input::held() const {
    std::vector<Object> out;
    for (const auto& [p, o] : holds_) {
        if (o.alive()) out.push_back(o);
    }
    return out;
}

}  // namespace wr::sdl
