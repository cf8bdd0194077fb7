#include "menus/KeyCap.hpp"

#include <optional>

#include "engine/runtime/key_bindings.hpp"
#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

void KeyCap::describe(TypeBuilder<KeyCap>& type) {
    type.field("action", &KeyCap::action).check([](const KeyCap& c, const ObjectShape&) -> std::string {
        return actionFromName(c.action) ? "" : "field \"action\": expected jump, slide, skill or pause";
    });
}

void SecondKeyCap::describe(TypeBuilder<SecondKeyCap>& type) { type.inherit<KeyCap>(); }

void KeyCap::tick() {
    const std::optional<KeyAction> a = actionFromName(action);
    if (!a) return;
    const KeyBindings& keys = game().keyBindings();
    const std::optional<Key> key = second_ ? keys.secondKey(*a) : std::optional<Key>(keys.key(*a));
    object().setText(key ? keyCapText(*key) : std::string_view{});
    if (UiImage* cap = object().parent().image()) cap->enabled = key.has_value();
}

}  // namespace wr
