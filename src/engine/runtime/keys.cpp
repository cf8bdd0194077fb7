/*
 * Translates between keys and their names through one table, where a name's position is the key's
 * enum value.
 */
#include "engine/runtime/keys.hpp"

#include <array>

namespace wr {

namespace {

// Must keep the order of `Key`: "Space" is entry 4 because `Key::Space` is 4, so a swap would
// misname keys both ways.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Down", "Up", "Left", "Right", "Space", "Escape", "Return", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
    "K",    "L",  "M",    "N",     "O",     "P",      "Q",      "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace wr
