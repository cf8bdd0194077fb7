#pragma once
// The text of a key cap that shows one of the player's keys: on the cap's label, it writes the
// key the player gave an action (KeyCap) or that action's second key (SecondKeyCap: Up beside
// Space for jumping, S beside Down for sliding), as the bindings have it now. A cap with nothing
// to show leaves itself (the label's parent) out of the picture: a second key that no longer
// works, or, for the two ways to lay out an action's cap, the one that does not fit now. With
// `with` "second" a KeyCap shows only while the action's second key works (the pair's left
// cap), with "none" only while it does not (the cap alone, in the middle). The cap is written
// only when the bindings differ from those it last showed; it must be its label's only writer.

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/component.hpp"
#include "engine/runtime/key_bindings.hpp"

namespace wr {

class KeyCap : public Component {
public:
    std::string action = "jump";  // designer field: "jump", "slide", "skill" or "pause"
    std::string with = "any";     // designer field: "any", "second" or "none" (see above)

    static constexpr std::string_view typeName = "KeyCap";
    static void describe(TypeBuilder<KeyCap>& type);

    void start() override { tick(); }
    void tick() override;

protected:
    bool second_ = false;

private:
    std::optional<KeyBindings> shown_;  // the bindings the cap last showed
};

class SecondKeyCap : public KeyCap {
public:
    static constexpr std::string_view typeName = "SecondKeyCap";
    static void describe(TypeBuilder<SecondKeyCap>& type);

    SecondKeyCap() { second_ = true; }
};

}  // namespace wr
