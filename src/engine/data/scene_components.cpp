/*
 * Turns the JSON of a component list or a button into defs, stopping at the first error and
 * recording it through the load context. A component's type comes from the registry, and its other
 * keys become pairs of field position and typed value. Button bindings search the component lists
 * of the whole tree, so those lists must be complete, with their types set, before any button is
 * read. The keys of a button go through a table of small readers that share one ButtonSite and
 * write into the same def.
 */
#include "engine/data/scene_components.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/base/excerpt.hpp"
#include "engine/data/key_table.hpp"
#include "engine/data/scene_limits.hpp"
#include "engine/runtime/registry.hpp"

namespace wr::scene {

namespace {

// Takes `w` by value, so the part name set below shows up only in messages about this component
// and the caller's `w` keeps its own. On failure `out` may be half filled; readComponents then
// drops it.
bool component(LoadContext& load, const Json& j, const Names& names, ComponentDef& out, Where w) {
    if (!j.is_object()) return load.fail(w, "components: expected an object with a \"type\", got " + shown(j));
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) return load.fail(w, "components: every component needs a \"type\" string");
    const std::string& typeName = t->get_ref<const std::string&>();
    out.type = load.registry.find(typeName);
    w.part = "component " + shown(*t);
    if (!out.type) return load.fail(w, "unknown component type (is it registered in its subsystem's register_*.cpp?)");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Already used above to find the type. Without this skip it would be looked up as a field,
        // so scene data cannot set a field that is itself called "type".
        if (it.key() == "type") continue;
        const FieldDesc* f = designerField(load, *out.type, it.key(), w);
        if (!f) return false;
        FieldValue v;
        if (!readFieldValue(load, *f, it.value(), names, v, w)) return false;
        // The field's position is its distance from the start of the type's field array, so `f`
        // must point into that array and not at a copy. The third field gives 2.
        out.values.emplace_back(static_cast<std::size_t>(f - out.type->fields.data()), std::move(v));
    }
    return true;
}

// Splits the text at its last "/" and last ".": "Menu/Score.add" gives object "Menu", component
// "Score" and action "add". Searching from the end lets the object part hold slashes or dots of
// its own.
bool binding(LoadContext& load, const Json& v, const Names& names, const std::vector<ObjectDef>& objects,
             BindingDef& out, Where w) {
    w.part = "button onClick";
    if (!v.is_string()) return load.fail(w, "expected \"Object/Component.action\", got " + shown(v));
    const auto& text = v.get_ref<const std::string&>();
    const auto slash = text.rfind('/');
    const auto dot = text.rfind('.');
    // A dot that stands only in the object part does not count: "a.b/Score" has its dot at 1 and
    // its slash at 3, so no action follows the component and the text is refused.
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) {
        return load.fail(w, "expected \"Object/Component.action\", got " + shown(v));
    }
    ObjectLink link;
    if (!readObjectLink(load, Json(text.substr(0, slash)), names, link, w, "binding " + shown(v))) return false;
    // A negative index means that the link names no object. It has to be refused here, because the
    // index is used as a subscript into `objects` just below.
    if (link.index < 0) return load.fail(w, "binding " + shown(v) + ": expected an object name before the \"/\"");
    const std::string typeName = text.substr(slash + 1, dot - slash - 1);
    const std::string actionName = text.substr(dot + 1);
    const ObjectDef& target = objects[static_cast<std::size_t>(link.index)];
    // The first component with this type name wins: if the object carries two of them, the binding
    // goes to the lower slot. A missing action fails at once, without trying later slots.
    for (std::size_t s = 0; s < target.components.size(); ++s) {
        if (target.components[s].type->name != typeName) continue;
        out.object = link.index;
        out.type = target.components[s].type;
        out.componentSlot = s;
        out.action = out.type->action(actionName);
        if (!out.action) {
            return load.fail(w, "binding " + shown(v) + ": " + shown(Json(typeName)) + " has no button action " +
                                    shown(Json(actionName)));
        }
        return true;
    }
    return load.fail(
        w, "binding " + shown(v) + ": object " + excerpt(target.name) + " carries no " + shown(Json(typeName)));
}

// Appends in list order and keeps duplicates. An empty list is accepted and adds nothing.
bool keys(Values& values, const Json& v, std::vector<Key>& out, const Where& w) {
    if (!v.is_array()) return values.fail(w, "keys: expected a list of key names, got " + shown(v));
    for (const auto& k : v) {
        // An entry that is not a string ends up as nullopt, just like an unknown name, so one
        // message serves both.
        std::optional<Key> key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
        if (!key)
            return values.fail(
                w, "keys: unknown key " + shown(k) + " (Down, Up, Left, Right, Space, Escape, Return, A-Z)");
        out.push_back(*key);
    }
    return true;
}

// --- a button ---

struct ButtonSite {
    // The members are references, so a site must not outlive the readButton call that makes it,
    // and what the readers store lands directly in the caller's def.
    LoadContext& load;
    const Names& names;
    const std::vector<ObjectDef>& objects;  // the whole tree, which the bindings name
    ButtonDef& def;
    const Where& where;
};

bool buttonOnClick(ButtonSite& s, const Json& v) {
    if (!v.is_array()) {
        return s.load.fail(s.where, "button onClick: expected a list of \"Object/Component.action\", got " + shown(v));
    }
    for (const auto& bj : v) {
        BindingDef b;
        if (!binding(s.load, bj, s.names, s.objects, b, s.where)) return false;
        s.def.onClick.push_back(b);
    }
    return true;
}

bool buttonInteractable(ButtonSite& s, const Json& v) {
    return s.load.boolean(v, s.def.interactable, s.where, "button interactable");
}

bool buttonKeys(ButtonSite& s, const Json& v) { return keys(s.load, v, s.def.keys, s.where); }

// Compares against `def.keys`, so that list must be filled by now. Were it read later, the search
// would run over an empty list and let through a button with "Space" in both places.
bool buttonPressesKey(ButtonSite& s, const Json& v) {
    s.def.pressesKey = v.is_string() ? keyFromName(v.get<std::string>()) : std::nullopt;
    if (!s.def.pressesKey) {
        return s.load.fail(
            s.where,
            "pressesKey: expected one key name (Down, Up, Left, Right, Space, Escape, Return, A-Z), got " + shown(v));
    }
    // Its own key would press it a second time in the same frame.
    if (std::find(s.def.keys.begin(), s.def.keys.end(), *s.def.pressesKey) != s.def.keys.end()) {
        return s.load.fail(s.where, "pressesKey: the button presses " + shown(v) +
                                        " and is pressed by it too; take it out of \"keys\"");
    }
    return true;
}

bool buttonPressedPicture(ButtonSite& s, const Json& v) {
    return s.load.assetName(v, s.def.pressedPicture, s.where, "button pressedPicture", "art");
}

// "keys" comes before "pressesKey", which must not be one of them.
constexpr auto kButtonKeys = std::to_array<KeyRule<ButtonSite>>({
    {"onClick", buttonOnClick, kLate},  // checked after the others
    {"interactable", buttonInteractable},
    {"keys", buttonKeys},
    {"pressesKey", buttonPressesKey},
    {"pressedPicture", buttonPressedPicture, kEarly},  // checked before the others
});

}  // namespace

bool readComponents(LoadContext& load, const Json& j, const Names& names, std::vector<ComponentDef>& out,
                    const Where& w) {
    if (!j.is_array()) return load.fail(w, "components: expected a list, got " + shown(j));
    // Tested before any component is read, so an overlong list costs no further work. A list of
    // exactly the limit passes.
    if (j.size() > limits::kComponentsPerObject) {
        return load.fail(w, "components: " + std::to_string(j.size()) + " components; an object carries at most " +
                                std::to_string(limits::kComponentsPerObject));
    }
    for (const auto& cj : j) {
        // Each component is built in a local and moved over only once it has read fully, so `out`
        // gains no half-read entry.
        ComponentDef c;
        if (!component(load, cj, names, c, w)) return false;
        out.push_back(std::move(c));
    }
    return true;
}

const FieldDesc* designerField(Values& values, const ComponentType& type, const std::string& name, const Where& w) {
    const FieldDesc* f = type.field(name);
    if (!f) {
        values.fail(w, "field " + shown(Json(name)) + ": the component has no such field");
        return nullptr;
    }
    // Kept apart from the unknown name above: this field exists, but it belongs to the running
    // component, and the message tells the data's writer so.
    if (!f->designer) {
        values.fail(w, "field " + shown(Json(name)) + ": is the component's own state, not set by scene data");
        return nullptr;
    }
    return f;
}

// The switch picks a start value and a reader for the field's kind; `one` or `list` runs the
// reader and stores the result. For an IntList, [3, 5] becomes a vector of two int32 values, and
// an error in the 5 is reported with "[1]" after the field name.
bool readFieldValue(LoadContext& load, const FieldDesc& f, const Json& v, const Names& names, FieldValue& out,
                    const Where& w) {
    const std::string what = "field \"" + f.name + "\"";
    // `value` is a copy whose type decides which alternative `out` will hold. `out` is assigned
    // only after a successful read, so a failure leaves it as it was.
    auto one = [&](auto value, auto read) {
        if (!read(v, value, what)) return false;
        out = std::move(value);
        return true;
    };
    // `item` serves only to name the element type; its value is not used, and each element starts
    // value-initialised. An empty JSON list gives an empty vector.
    auto list = [&](auto item, auto read) {
        if (!v.is_array()) return load.fail(w, what + ": expected " + fieldKindName(f.kind) + ", got " + shown(v));
        std::vector<decltype(item)> items;
        items.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            decltype(item) x{};
            if (!read(v[i], x, what + "[" + std::to_string(i) + "]")) return false;
            items.push_back(std::move(x));
        }
        out = std::move(items);
        return true;
    };
    auto readInt = [&](const Json& j, std::int32_t& x, const std::string& s) { return load.integer(j, x, w, s); };
    auto readFloat = [&](const Json& j, float& x, const std::string& s) { return load.number(j, x, w, s); };
    auto readObject = [&](const Json& j, ObjectLink& x, const std::string& s) {
        return readObjectLink(load, j, names, x, w, s);
    };
    auto readTemplate = [&](const Json& j, TemplateLink& x, const std::string& s) {
        return readTemplateLink(load, j, x, w, s);
    };
    // The types of the start values matter: the readers take references to exactly these types, so
    // 0.0f cannot become 0.0, nor std::string() a plain literal.
    switch (f.kind) {
        case FieldKind::Int: return one(std::int32_t{0}, readInt);
        case FieldKind::Float: return one(0.0f, readFloat);
        case FieldKind::Bool:
            return one(false, [&](const Json& j, bool& x, const std::string& s) { return load.boolean(j, x, w, s); });
        case FieldKind::String:
            return one(std::string(),
                       [&](const Json& j, std::string& x, const std::string& s) { return load.string(j, x, w, s); });
        case FieldKind::Point:
            return one(Vec2{}, [&](const Json& j, Vec2& x, const std::string& s) { return load.point(j, x, w, s); });
        case FieldKind::ObjectRef: return one(ObjectLink{}, readObject);
        case FieldKind::TemplateRef: return one(TemplateLink{}, readTemplate);
        case FieldKind::IntList: return list(std::int32_t{0}, readInt);
        case FieldKind::FloatList: return list(0.0f, readFloat);
        case FieldKind::ObjectList: return list(ObjectLink{}, readObject);
        case FieldKind::TemplateList: return list(TemplateLink{}, readTemplate);
    }
    // Reached only by a kind that matches no case. As the switch has no default, a compiler can
    // warn when a new kind is not handled above.
    return load.fail(w, what + ": unsupported field kind");
}

// `f` must be an element of `c.type->fields`, since its address gives the position. Replacing a
// matching entry keeps one value per field: with 5 stored at position 2, setting that field to 7
// leaves a single entry holding 7.
void setFieldValue(ComponentDef& c, const FieldDesc& f, FieldValue v) {
    const auto at = static_cast<std::size_t>(&f - c.type->fields.data());
    for (auto& [pos, value] : c.values) {
        if (pos == at) {
            value = std::move(v);
            return;
        }
    }
    c.values.emplace_back(at, std::move(v));
}

bool readButton(LoadContext& load, const Json& j, const Names& names, const std::vector<ObjectDef>& objects,
                ButtonDef& b, const Where& w) {
    ButtonSite site{load, names, objects, b, w};
    // The && matters: when the key check fails, no reader runs and `b` is left untouched.
    return onlyPartKeys(load, "button", kButtonKeys, j, w) && readTableKeys(kButtonKeys, site, j);
}

}  // namespace wr::scene
