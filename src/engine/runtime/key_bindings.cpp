#include "engine/runtime/key_bindings.hpp"

#include <ostream>
#include <sstream>

#include "engine/base/excerpt.hpp"

namespace wr {

namespace {

constexpr std::array<std::string_view, kKeyActionCount> kActionNames = {"jump", "slide", "skill", "pause"};

// The key the game reads for each action.
constexpr std::array<Key, kKeyActionCount> kGameKeys = {Key::Space, Key::Down, Key::X, Key::Escape};

// Keys the menus keep for themselves whatever the bindings: Return presses, Left and Right
// turn the info pages; Escape goes back, and may only be pause's.
bool keptForMenus(KeyAction action, Key key) {
    if (key == Key::Return || key == Key::Left || key == Key::Right) return true;
    return key == Key::Escape && action != KeyAction::Pause;
}

// Keys that stood for an action by default: once no action holds them they stand for nothing.
bool defaultActionKey(Key key) {
    return key == Key::Space || key == Key::Up || key == Key::Down || key == Key::S || key == Key::X;
}

}  // namespace

std::string_view actionName(KeyAction action) {
    const auto i = static_cast<std::size_t>(action);
    return i < kActionNames.size() ? kActionNames[i] : std::string_view{};
}

std::optional<KeyAction> actionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kActionNames.size(); ++i) {
        if (kActionNames[i] == name) return static_cast<KeyAction>(i);
    }
    return std::nullopt;
}

std::string_view keyCapText(Key key) {
    switch (key) {
        case Key::Up: return "\xE2\x86\x91";     // ↑
        case Key::Down: return "\xE2\x86\x93";   // ↓
        case Key::Left: return "\xE2\x86\x90";   // ←
        case Key::Right: return "\xE2\x86\x92";  // →
        case Key::Escape: return "Esc";
        default: return keyName(key);
    }
}

// Each action's key starts as the one the game reads for it.
std::array<Key, kKeyActionCount> KeyBindings::defaults() { return kGameKeys; }

Key KeyBindings::defaultKey(KeyAction action) { return defaults()[static_cast<std::size_t>(action)]; }

std::optional<Key> KeyBindings::secondKey(KeyAction action) const {
    std::optional<Key> second;
    if (action == KeyAction::Jump && key(action) == Key::Space) second = Key::Up;
    if (action == KeyAction::Slide && key(action) == Key::Down) second = Key::S;
    if (!second) return std::nullopt;
    for (const Key k : keys_) {
        if (k == *second) return std::nullopt;  // given to another action as its own key
    }
    return second;
}

std::optional<KeyAction> KeyBindings::actionOf(Key k) const {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (keys_[i] == k) return static_cast<KeyAction>(i);
    }
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (secondKey(static_cast<KeyAction>(i)) == k) return static_cast<KeyAction>(i);
    }
    return std::nullopt;
}

KeyBindings::BindResult KeyBindings::bind(KeyAction action, Key k) {
    if (key(action) == k) return {};
    if (keptForMenus(action, k)) return {Outcome::Kept, std::string(keyName(k)) + " is kept for the menus"};
    if (const std::optional<KeyAction> other = actionOf(k); other && *other != action) {
        return {Outcome::InUse, std::string(keyName(k)) + " is already " + std::string(actionName(*other))};
    }
    keys_[static_cast<std::size_t>(action)] = k;
    return {};
}

std::optional<Key> KeyBindings::gameKey(Key pressed) const {
    if (pressed == Key::Escape) return pressed;
    if (const std::optional<KeyAction> a = actionOf(pressed)) {
        // A working second key is read by the game as it is (Up jumps, S slides).
        if (secondKey(*a) == pressed) return pressed;
        return kGameKeys[static_cast<std::size_t>(*a)];
    }
    if (defaultActionKey(pressed)) return std::nullopt;
    return pressed;
}

std::string KeyBindings::text() const {
    std::string out;
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (i > 0) out += ' ';
        out += kActionNames[i];
        out += '=';
        out += keyName(keys_[i]);
    }
    return out;
}

bool KeyBindings::clashes() const {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        for (std::size_t j = i + 1; j < kKeyActionCount; ++j) {
            if (keys_[i] == keys_[j]) return true;
        }
    }
    return false;
}

KeyBindings KeyBindings::fromText(std::string_view text, std::ostream& err) {
    KeyBindings out;
    std::array<bool, kKeyActionCount> refused{};
    std::array<std::string, kKeyActionCount> given;
    std::size_t unknown = 0;
    std::istringstream in{std::string(text)};
    for (std::string entry; in >> entry;) {
        const std::size_t eq = entry.find('=');
        const std::optional<KeyAction> action =
            eq == std::string::npos ? std::nullopt : actionFromName(std::string_view(entry).substr(0, eq));
        if (!action) {
            ++unknown;
            continue;
        }
        const auto i = static_cast<std::size_t>(*action);
        given[i] = entry.substr(eq + 1);
        const std::optional<Key> k = keyFromName(given[i]);
        if (!k || keptForMenus(*action, *k)) {
            refused[i] = true;
            out.keys_[i] = defaultKey(*action);
            continue;
        }
        refused[i] = false;
        out.keys_[i] = *k;
    }
    // Two actions on one key: one the line gave a key goes back to its default (of two, the
    // later), which may free or take another key, so again until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < kKeyActionCount; ++i) {
            for (std::size_t j = 0; j < kKeyActionCount; ++j) {
                if (i == j || out.keys_[i] != out.keys_[j] || out.keys_[i] == defaults()[i]) continue;
                if (out.keys_[j] != defaults()[j] && j > i) continue;  // the later of two goes back
                out.keys_[i] = defaults()[i];
                refused[i] = true;
                changed = true;
            }
        }
    }
    if (unknown > 0) {
        err << "settings: keys: " << unknown << " entr" << (unknown == 1 ? "y" : "ies")
            << " not understood, left out (the form is \"" << KeyBindings{}.text() << "\")\n";
    }
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (refused[i]) {
            err << "settings: keys: " << kActionNames[i] << " cannot have " << excerptWord(given[i]) << ", it keeps "
                << keyName(defaults()[i]) << "\n";
        }
    }
    if (out.clashes()) {
        err << "settings: keys: the keys clash; all go back to their defaults\n";
        out.restoreDefaults();
    }
    return out;
}

}  // namespace wr
