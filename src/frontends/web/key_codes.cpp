/*
 * Matches the browser's key code strings exactly, case included, against the game's keys and the
 * front end's own; an unmatched code gives nullopt or FrontKey::None.
 */
#include "frontends/web/key_codes.hpp"

namespace wr::web {

std::optional<Key> keyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        // Relies on Key::A to Key::Z being consecutive and in alphabetical order: "KeyC" gives
        // Key::A + 2.
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    if (code == "ArrowDown") return Key::Down;
    if (code == "ArrowUp") return Key::Up;
    if (code == "ArrowLeft") return Key::Left;
    if (code == "ArrowRight") return Key::Right;
    if (code == "Space") return Key::Space;
    if (code == "Escape") return Key::Escape;
    if (code == "Enter" || code == "NumpadEnter") return Key::Return;
    return std::nullopt;
}

FrontKey frontKeyFromCode(std::string_view code) {
    if (code == "F8") return FrontKey::ToggleMute;
    if (code == "F7") return FrontKey::ToggleReducedMotion;
    return FrontKey::None;
}

}  // namespace wr::web
