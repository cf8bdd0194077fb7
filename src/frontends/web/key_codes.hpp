#pragma once
// The browser's physical key codes (KeyboardEvent.code: "KeyX", "ArrowUp", "Space", ...) as
// the game's keys, so a layout other than QWERTY plays with the same places on the keyboard.

#include <optional>
#include <string_view>

#include "engine/runtime/keys.hpp"

namespace wr::web {

std::optional<Key> keyFromCode(std::string_view code);

// The keys the front end itself answers, as on the desktop.
enum class FrontKey { None, ToggleMute, ToggleReducedMotion };
FrontKey frontKeyFromCode(std::string_view code);

}  // namespace wr::web
