/*
 * Validates a cap's designer fields, then keeps its label and its parent's image in step with the
 * key bindings. Both cap types share one tick, and second_ decides which key it reads.
 */
#include "menus/KeyCap.hpp"

#include <optional>

#include "engine/runtime/key_bindings.hpp"
#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

void KeyCap::describe(TypeBuilder<KeyCap>& type) {
    type.field("action", &KeyCap::action)
        .field("with", &KeyCap::with)
        .check([](const KeyCap& c, const ObjectShape&) -> std::string {
            if (!actionFromName(c.action)) return "field \"action\": expected jump, slide, skill or pause";
            if (c.with != "any" && c.with != "second" && c.with != "none")
                return "field \"with\": expected any, second or none";
            return "";
        });
}

void SecondKeyCap::describe(TypeBuilder<SecondKeyCap>& type) { type.inherit<KeyCap>(); }

void KeyCap::tick() {
    const std::optional<KeyAction> a = actionFromName(action);
    if (!a) return;
    const KeyBindings& keys = game().keyBindings();
    // The first tick finds shown_ empty and so writes the cap even when the bindings are still the
    // defaults.
    if (shown_ && *shown_ == keys) return;
    shown_ = keys;
    const bool hasSecond = keys.secondKey(*a).has_value();
    std::optional<Key> key = second_ ? keys.secondKey(*a) : std::optional<Key>(keys.key(*a));
    // With Up as jump's second key, a "second" cap stays and a "none" cap goes blank; without one,
    // the reverse.
    if ((with == "second" && !hasSecond) || (with == "none" && hasSecond)) key.reset();
    object().setText(key ? keyCapText(*key) : std::string_view{});
    if (UiImage* cap = object().parent().image()) cap->enabled = key.has_value();
}

}  // namespace wr
