#pragma once
// The player's own keys for the run's four actions (jump, slide, skill, pause). The game reads
// each action by the key it always did (its game key: Space jumps, Down slides, X fires the
// skill, Escape pauses); the front ends turn the key the player pressed into that game key
// before the program sees it (`gameKey`), so no component knows of the bindings.
//
// The defaults are Space (with Up) for jump, Down (with S) for slide, X for skill and Escape
// for pause. The second key of jump and slide (Up, S) belongs to the default: it works while
// its action keeps its default key and no other action has been given it. A key that no
// action holds now and that stood for one by default (Space once jump is J) stands for
// nothing, so the old key no longer acts. Return, Left and Right stay the menus' own and
// cannot be given to an action; Escape, the menus' way back, always passes as itself, so it
// pauses a run whatever key pause is also given.
//
// While a menu waits for a key to bind (`listen`), the front end hands the next key it sees
// to `hear` instead of to the game; the menu takes it with `takeHeard`.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/keys.hpp"

namespace wr {

enum class KeyAction : std::uint8_t { Jump, Slide, Skill, Pause, Count };

inline constexpr std::size_t kKeyActionCount = static_cast<std::size_t>(KeyAction::Count);

// "jump", "slide", "skill", "pause".
std::string_view actionName(KeyAction action);
std::optional<KeyAction> actionFromName(std::string_view name);
// How a key cap shows a key: "Space", "Esc", arrows as arrows, letters as themselves.
std::string_view keyCapText(Key key);

class KeyBindings {
public:
    enum class Outcome : std::uint8_t { Bound, InUse, Kept };
    struct BindResult {
        Outcome outcome = Outcome::Bound;
        std::string message;  // for a refusal: "Space is already jump"; empty when bound
    };

    static Key defaultKey(KeyAction action);
    Key key(KeyAction action) const { return keys_[static_cast<std::size_t>(action)]; }
    // The action's second key while it works (Up for jump, S for slide), or none.
    std::optional<Key> secondKey(KeyAction action) const;
    // The action that `key` stands for now, by its own key or a working second key.
    std::optional<KeyAction> actionOf(Key key) const;

    // Gives `action` the key `key`. Refused when another action holds it (its second key
    // included) or when the menus keep it; binding an action's own key again is a no-op.
    BindResult bind(KeyAction action, Key key);
    void restoreDefaults() { keys_ = defaults(); }
    bool isDefault() const { return keys_ == defaults(); }

    // What the program is handed for the key the player pressed (see the top of this file).
    std::optional<Key> gameKey(Key pressed) const;

    // "jump=Space slide=Down skill=X pause=Escape": the form kept in the player's settings.
    std::string text() const;
    // Reads `text`; an entry it cannot use (an unknown action or key name, a key the menus
    // keep or another action holds) leaves that action on its default, with one line on `err`
    // for each such action. Should the defaults then clash, all go back to the defaults.
    static KeyBindings fromText(std::string_view text, std::ostream& err);

    // Waiting for a key to bind: the front ends hand the next key over instead of playing it.
    void listen(bool on) {
        listening_ = on;
        heard_.reset();
    }
    bool listening() const { return listening_; }
    void hear(Key key) {
        if (listening_ && !heard_) heard_ = key;
    }
    std::optional<Key> takeHeard() {
        const std::optional<Key> k = heard_;
        heard_.reset();
        return k;
    }

    friend bool operator==(const KeyBindings& a, const KeyBindings& b) { return a.keys_ == b.keys_; }

private:
    static std::array<Key, kKeyActionCount> defaults();
    bool clashes() const;

    std::array<Key, kKeyActionCount> keys_ = defaults();
    bool listening_ = false;
    std::optional<Key> heard_;
};

}  // namespace wr
