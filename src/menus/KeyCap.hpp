#pragma once
// The text of a key cap that shows one of the player's keys: on the cap's label, it writes the
// key the player gave an action (KeyCap) or that action's second key (SecondKeyCap: Up beside
// Space for jumping, S beside Down for sliding), as the bindings have it now. A second key that
// no longer works (its action has another key) leaves the cap, its parent, out of the picture.

#include <string>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class KeyCap : public Component {
public:
    std::string action = "jump";  // designer field: "jump", "slide", "skill" or "pause"

    static constexpr std::string_view typeName = "KeyCap";
    static void describe(TypeBuilder<KeyCap>& type);

    void start() override { tick(); }
    void tick() override;

protected:
    bool second_ = false;
};

class SecondKeyCap : public KeyCap {
public:
    static constexpr std::string_view typeName = "SecondKeyCap";
    static void describe(TypeBuilder<SecondKeyCap>& type);

    SecondKeyCap() { second_ = true; }
};

}  // namespace wr
