#pragma once
// Keyboard keys the game reads. Front ends and the scenario driver report, per frame,
// which keys were pressed and which were released in that frame.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wr {

enum class Key : std::uint8_t {
    Down,
    Up,
    Left,
    Right,
    Space,
    Escape,
    Return,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// "Down", "Up", "Space", "Escape", "A".."Z" and the other names above.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

// What the keyboard did in one frame.
struct KeyFrame {
    std::bitset<static_cast<std::size_t>(Key::Count)> pressed;
    std::bitset<static_cast<std::size_t>(Key::Count)> released;

    void press(Key k) { pressed.set(static_cast<std::size_t>(k)); }
    void release(Key k) { released.set(static_cast<std::size_t>(k)); }
    bool wasPressed(Key k) const { return pressed.test(static_cast<std::size_t>(k)); }
    bool wasReleased(Key k) const { return released.test(static_cast<std::size_t>(k)); }
    void clear() {
        pressed.reset();
        released.reset();
    }
};

}  // namespace wr
