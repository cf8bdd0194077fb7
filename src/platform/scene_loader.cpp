/*
 * Reads scene and template JSON into a Catalog and checks names, types and ranges on the way.
 * Files are listed and read into memory first; then all templates are declared by name, filled in,
 * and followed by the scenes, so a link to a template can be resolved whatever the file order.
 * Within one tree the object names are collected first, then the objects are read, then the
 * buttons, which refer to components of other objects. The first error is kept and false is passed
 * up to the caller. The Catalog is filled in place, so after a failure it may hold part of the
 * data.
 */
#include "platform/scene_loader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "platform/registry.hpp"

namespace wr {

namespace {

using Json = nlohmann::json;

// Where in the data a check is, for messages.
struct Where {
    // The file is always shown in messages; object and part stay empty when a check concerns the
    // whole file or the whole object.
    std::string file;
    std::string object;
    std::string part;

    // Gives, for example: scenes/a.json: object "Door": component "Lock". Empty pieces are left
    // out together with their separators.
    std::string prefix() const {
        std::string s = file;
        if (!object.empty()) s += ": object \"" + object + "\"";
        if (!part.empty()) s += ": " + part;
        return s;
    }
};

std::string shown(const Json& v) {
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 57 bytes plus three dots make 60, so a shortened value is never longer than the longest one
    // shown in full.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// Holds what one load shares: the registry to look types up in, the catalog being filled and the
// first error. The first two are references and must outlive it. The reading methods return false
// on failure after recording a message, and leave members that the data does not give at the
// defaults of their structs.
class Reader {
public:
    Reader(const ComponentRegistry& registry, Catalog& catalog) : registry_(registry), catalog_(catalog) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Returns false so that a check can end with "return fail(...)". Only the first message is
    // kept, since it comes from the innermost check: a caller may add a more general one while
    // unwinding, and it changes nothing.
    bool fail(const Where& w, const std::string& what) {
        if (error_.empty()) error_ = w.prefix() + ": " + what;
        return false;
    }

    bool parse(const DataText& in, Json& out) {
        // The last argument turns exceptions off; a syntax error then comes back as a discarded
        // value, which carries no position for the message.
        out = Json::parse(in.text, nullptr, false);
        if (out.is_discarded()) return fail({in.source, "", ""}, "not valid JSON");
        if (!out.is_object()) return fail({in.source, "", ""}, "expected a JSON object at the top");
        return true;
    }

    // Catches misspelt keys, which would otherwise be ignored and leave a default in force. `j`
    // must be an object, because key() throws for an array; the callers check that first.
    bool onlyKeys(const Json& j, std::initializer_list<std::string_view> allowed, const Where& w) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                return fail(w, "unknown key \"" + it.key() + "\" (known keys: " + list + ")");
            }
        }
        return true;
    }

    // Whole numbers are accepted too. `out` is written only on success, so a default stays in
    // place otherwise.
    bool number(const Json& v, float& out, const Where& w, const std::string& what) {
        if (!v.is_number()) return fail(w, what + ": expected a number, got " + shown(v));
        const double d = v.get<double>();
        // The range is tested on the double, since narrowing a value beyond the float range would
        // be undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            return fail(w, what + ": expected a number within float range, got " + shown(v));
        }
        out = static_cast<float>(d);
        return true;
    }

    // Takes 3 but not 3.0, which the library stores as a float.
    bool integer(const Json& v, std::int32_t& out, const Where& w, const std::string& what) {
        if (!v.is_number_integer()) return fail(w, what + ": expected an integer, got " + shown(v));
        // Non-negative numbers are parsed as unsigned, so this branch handles the common case. It
        // also keeps a value above the signed 64-bit range from wrapping to a negative number that
        // would pass the test below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return fail(w, what + ": expected a 32-bit integer, got " + shown(v));
            }
            out = static_cast<std::int32_t>(u);
            return true;
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            return fail(w, what + ": expected a 32-bit integer, got " + shown(v));
        }
        out = static_cast<std::int32_t>(i);
        return true;
    }

    bool boolean(const Json& v, bool& out, const Where& w, const std::string& what) {
        if (!v.is_boolean()) return fail(w, what + ": expected true or false, got " + shown(v));
        out = v.get<bool>();
        return true;
    }

    bool string(const Json& v, std::string& out, const Where& w, const std::string& what) {
        if (!v.is_string()) return fail(w, what + ": expected a string, got " + shown(v));
        out = v.get<std::string>();
        return true;
    }

    bool color(const Json& v, Color& out, const Where& w, const std::string& what) {
        // Anything but a string becomes an empty string, which the length test then refuses with
        // the same message as a malformed colour.
        const std::string s = v.is_string() ? v.get<std::string>() : "";
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // The length is tested first, so the character reads that follow stay within the string.
        // Both lengths include the #.
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
        if (!ok) return fail(w, what + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + shown(v));
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
        // "#ff8000" gives 255, 128 and 0 from the pairs at 1, 3 and 5, and alpha 255 because there
        // is no fourth pair. "#ff800080" reads alpha 128 from the pair at 7.
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : std::uint8_t{255}};
        return true;
    }

    // x may already be written when y turns out to be bad, so `out` should not be used after a
    // failure.
    bool point(const Json& v, Vec2& out, const Where& w, const std::string& what) {
        if (!v.is_array() || v.size() != 2) return fail(w, what + ": expected a point [x, y], got " + shown(v));
        return number(v[0], out.x, w, what) && number(v[1], out.y, w, what);
    }

    bool position(const Json& v, Vec3& out, const Where& w) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
            return fail(w, "position: expected [x, y] or [x, y, z], got " + shown(v));
        }
        // Resets all three coordinates, so with [x, y] the z is the default of Vec3 and not what
        // the object held before.
        out = {};
        if (!number(v[0], out.x, w, "position") || !number(v[1], out.y, w, "position")) return false;
        return v.size() == 2 || number(v[2], out.z, w, "position");
    }

    // --- trees ---

    // Names of the objects of one tree, to resolve links.
    struct Names {
        // Maps a name to the position of the first object that has it; tree fills this before any
        // object is read, so links may point forwards as well as backwards.
        std::map<std::string, int, std::less<>> index;
        // Names that occur more than once. That is allowed as long as nothing links to them.
        std::set<std::string, std::less<>> repeated;
    };

    // Turns a name into a position within the same tree. null gives a default ObjectLink, the way
    // to write "no object" in the data.
    bool objectLink(const Json& v, const Names& names, ObjectLink& out, const Where& w, const std::string& what) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string()) return fail(w, what + ": expected the name of an object of this file, or null, got " + shown(v));
        const auto name = v.get<std::string>();
        // Must come before the lookup: index also holds repeated names, and would quietly give the
        // first of those objects.
        if (names.repeated.count(name)) {
            return fail(w, what + ": the name \"" + name + "\" is used by several objects; links need a unique name");
        }
        auto it = names.index.find(name);
        if (it == names.index.end()) return fail(w, what + ": no object named \"" + name + "\" in this file");
        out = {it->second};
        return true;
    }

    // Stores the address of the template's TreeDef, which may still be empty at this point. Since
    // all templates are declared before any is read, templates can link to each other or to
    // themselves.
    bool templateLink(const Json& v, TemplateLink& out, const Where& w, const std::string& what) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string()) return fail(w, what + ": expected the name of a template, or null, got " + shown(v));
        const TreeDef* t = catalog_.findTemplate(v.get<std::string>());
        if (!t) return fail(w, what + ": no template named " + shown(v) + " in templates/");
        out = {t};
        return true;
    }

    bool fieldValue(const FieldDesc& f, const Json& v, const Names& names, FieldValue& out, const Where& w) {
        // Becomes the start of each message about this field; list items add their position, as in
        // field "speeds"[2].
        const std::string what = "field \"" + f.name + "\"";
        // Reads one value of type T with `read(json, value, what)` and keeps it in `out`.
        auto one = [&](auto value, auto read) {
            // The type of the starting value decides which type ends up in `out`. Starting from
            // 0.0f, the number 3 in a Float field is stored as the float 3, not as an int.
            if (!read(v, value, what)) return false;
            out = std::move(value);
            return true;
        };
        // Reads a list whose items are read the same way.
        auto list = [&](auto item, auto read) {
            if (!v.is_array()) return fail(w, what + ": expected " + fieldKindName(f.kind) + ", got " + shown(v));
            // An empty array is valid and gives an empty list of the right item type.
            std::vector<decltype(item)> items;
            for (std::size_t i = 0; i < v.size(); ++i) {
                decltype(item) x{};
                if (!read(v[i], x, what + "[" + std::to_string(i) + "]")) return false;
                items.push_back(std::move(x));
            }
            out = std::move(items);
            return true;
        };
        // These adapters give the checkers one common signature, so that single values and list
        // items go through the same code. They are named because the list kinds use them again.
        auto readInt = [&](const Json& j, std::int32_t& x, const std::string& s) { return integer(j, x, w, s); };
        auto readFloat = [&](const Json& j, float& x, const std::string& s) { return number(j, x, w, s); };
        auto readObject = [&](const Json& j, ObjectLink& x, const std::string& s) { return objectLink(j, names, x, w, s); };
        auto readTemplate = [&](const Json& j, TemplateLink& x, const std::string& s) { return templateLink(j, x, w, s); };
        switch (f.kind) {
            case FieldKind::Int: return one(std::int32_t{0}, readInt);
            case FieldKind::Float: return one(0.0f, readFloat);
            case FieldKind::Bool:
                return one(false, [&](const Json& j, bool& x, const std::string& s) { return boolean(j, x, w, s); });
            case FieldKind::String:
                return one(std::string(), [&](const Json& j, std::string& x, const std::string& s) { return string(j, x, w, s); });
            case FieldKind::Point:
                return one(Vec2{}, [&](const Json& j, Vec2& x, const std::string& s) { return point(j, x, w, s); });
            case FieldKind::ObjectRef: return one(ObjectLink{}, readObject);
            case FieldKind::TemplateRef: return one(TemplateLink{}, readTemplate);
            case FieldKind::IntList: return list(std::int32_t{0}, readInt);
            case FieldKind::FloatList: return list(0.0f, readFloat);
            case FieldKind::ObjectList: return list(ObjectLink{}, readObject);
            case FieldKind::TemplateList: return list(TemplateLink{}, readTemplate);
        }
        // Reached by a kind the switch does not list, so a newly added FieldKind gives an error in
        // the data report until it gets a case.
        return fail(w, what + ": unsupported field kind");
    }

    // Reads one entry of "components". `w` is a copy because its part is changed to name this
    // component, which must not leak into later messages about the object.
    bool component(const Json& j, const Names& names, ComponentDef& out, Where w) {
        if (!j.is_object()) return fail(w, "components: expected an object with a \"type\", got " + shown(j));
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) return fail(w, "components: every component needs a \"type\" string");
        const std::string typeName = t->get<std::string>();
        out.type = registry_.find(typeName);
        // Set before the null check, so that the message about an unknown type says which type was
        // asked for.
        w.part = "component \"" + typeName + "\"";
        if (!out.type) return fail(w, "unknown component type (is it registered in game/register_components.cpp?)");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldDesc* f = out.type->field(it.key());
            if (!f) return fail(w, "field \"" + it.key() + "\": the component has no such field");
            // Such fields exist in the description but hold what the component keeps for itself
            // while running, so the data may not set them.
            if (!f->designer) return fail(w, "field \"" + it.key() + "\": is the component's own state, not set by scene data");
            FieldValue v;
            if (!fieldValue(*f, it.value(), names, v, w)) return false;
            // `f` points into the type's own field array, so the difference is the field's index:
            // the third field gives 2. Fields not named in the data get no entry here.
            out.values.emplace_back(static_cast<std::size_t>(f - out.type->fields.data()), std::move(v));
        }
        return true;
    }

    // Resolves text such as "Door/Lock.open" to an object position, a component slot and an
    // action. The components of all objects must have been read already, which is why buttons
    // calls this after the last object is done.
    bool binding(const Json& v, const Names& names, const std::vector<ObjectDef>& objects, BindingDef& out, Where w) {
        w.part = "button onClick";
        if (!v.is_string()) return fail(w, "expected \"Object/Component.action\", got " + shown(v));
        const auto text = v.get<std::string>();
        // Both searches run from the end, so an object name may itself contain slashes or dots:
        // "Hall/Door/Lock.open" means object "Hall/Door", component "Lock", action "open".
        const auto slash = text.rfind('/');
        const auto dot = text.rfind('.');
        // A dot before the last slash belongs to the object's name, which means that the action is
        // missing, as in "a.b/Lock".
        if (slash == std::string::npos || dot == std::string::npos || dot < slash) {
            return fail(w, "expected \"Object/Component.action\", got " + shown(v));
        }
        ObjectLink link;
        // The name is wrapped as JSON again to reuse the checks for repeated and unknown names. As
        // it is a string and not null, success means that link.index is a real position.
        if (!objectLink(Json(text.substr(0, slash)), names, link, w, "binding " + shown(v))) return false;
        const std::string typeName = text.substr(slash + 1, dot - slash - 1);
        const std::string actionName = text.substr(dot + 1);
        const ObjectDef& target = objects[static_cast<std::size_t>(link.index)];
        for (std::size_t s = 0; s < target.components.size(); ++s) {
            // If the object carries several components of this type, the first one in the file is
            // bound.
            if (target.components[s].type->name != typeName) continue;
            out.object = link.index;
            out.type = target.components[s].type;
            out.componentSlot = s;
            out.action = out.type->action(actionName);
            if (!out.action) return fail(w, "binding " + shown(v) + ": \"" + typeName + "\" has no button action \"" + actionName + "\"");
            return true;
        }
        return fail(w, "binding " + shown(v) + ": object \"" + target.name + "\" carries no \"" + typeName + "\"");
    }

    // Names are kept in file order. An entry that is not a string is treated like an unknown name.
    bool keys(const Json& v, std::vector<Key>& out, const Where& w) {
        if (!v.is_array()) return fail(w, "keys: expected a list of key names, got " + shown(v));
        for (const auto& k : v) {
            std::optional<Key> key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
            if (!key) return fail(w, "keys: unknown key " + shown(k) + " (Down, Up, Left, Right, Space, Escape, Return, A-Z)");
            out.push_back(*key);
        }
        return true;
    }

    bool body(const Json& j, BodyDef& b, const Where& w) {
        if (!j.is_object()) return fail(w, "body: expected an object, got " + shown(j));
        if (!onlyKeys(j, {"type", "gravityScale", "mass", "linearDamping", "fixedRotation"}, w)) return false;
        if (auto t = j.find("type"); t != j.end()) {
            // A type that is not a string becomes empty text, matches none of the names and ends
            // in the error below.
            const std::string s = t->is_string() ? t->get<std::string>() : "";
            if (s == "dynamic") b.type = BodyType::Dynamic;
            else if (s == "kinematic") b.type = BodyType::Kinematic;
            else if (s == "static") b.type = BodyType::Static;
            else return fail(w, "body type: expected \"dynamic\", \"kinematic\" or \"static\", got " + shown(*t));
        }
        if (auto v = j.find("gravityScale"); v != j.end() && !number(*v, b.gravityScale, w, "body gravityScale")) return false;
        if (auto v = j.find("mass"); v != j.end() && !number(*v, b.mass, w, "body mass")) return false;
        if (auto v = j.find("linearDamping"); v != j.end() && !number(*v, b.linearDamping, w, "body linearDamping")) return false;
        if (auto v = j.find("fixedRotation"); v != j.end() && !boolean(*v, b.fixedRotation, w, "body fixedRotation")) return false;
        return true;
    }

    bool collider(const Json& j, ColliderDef& c, const Where& w) {
        if (!j.is_object()) return fail(w, "colliders: expected objects, got " + shown(j));
        if (!onlyKeys(j, {"box", "circle", "offset", "trigger", "friction", "density"}, w)) return false;
        const bool box = j.contains("box");
        const bool circle = j.contains("circle");
        // The two flags are equal both when neither shape is given and when both are, so one test
        // covers the two mistakes.
        if (box == circle) return fail(w, "collider: give exactly one of \"box\": [w, h] and \"circle\": radius");
        if (box) {
            c.shape = ColliderDef::Shape::Box;
            if (!point(j["box"], c.size, w, "collider box")) return false;
            // Needs the size to have been read first. Zero is refused as well, so a box always has
            // an area.
            if (c.size.x <= 0 || c.size.y <= 0) return fail(w, "collider box: width and height must be positive");
        } else {
            c.shape = ColliderDef::Shape::Circle;
            if (!number(j["circle"], c.radius, w, "collider circle")) return false;
            if (c.radius <= 0) return fail(w, "collider circle: the radius must be positive");
        }
        if (auto v = j.find("offset"); v != j.end() && !point(*v, c.offset, w, "collider offset")) return false;
        if (auto v = j.find("trigger"); v != j.end() && !boolean(*v, c.trigger, w, "collider trigger")) return false;
        if (auto v = j.find("friction"); v != j.end() && !number(*v, c.friction, w, "collider friction")) return false;
        if (auto v = j.find("density"); v != j.end() && !number(*v, c.density, w, "collider density")) return false;
        return true;
    }

    // Flags are read before states whatever their order in the file, because the conditions of a
    // state are checked against the flag list.
    bool animator(const Json& j, AnimatorDef& a, const Where& w) {
        if (!j.is_object()) return fail(w, "animator: expected an object, got " + shown(j));
        if (!onlyKeys(j, {"flags", "states"}, w)) return false;
        if (auto f = j.find("flags"); f != j.end()) {
            if (!f->is_array()) return fail(w, "animator flags: expected a list of names");
            for (const auto& n : *f) {
                std::string s;
                if (!string(n, s, w, "animator flags")) return false;
                a.flags.push_back(s);
            }
        }
        if (auto st = j.find("states"); st != j.end()) {
            if (!st->is_array()) return fail(w, "animator states: expected a list");
            for (const auto& sj : *st) {
                if (!sj.is_object()) return fail(w, "animator states: expected objects");
                if (!onlyKeys(sj, {"name", "when", "whenPaused", "pictures", "fps"}, w)) return false;
                AnimState s;
                // Read before the other members, so that their messages can name the state.
                if (auto n = sj.find("name"); n != sj.end() && !string(*n, s.name, w, "animator state name")) return false;
                if (auto wh = sj.find("when"); wh != sj.end()) {
                    if (!wh->is_object()) return fail(w, "animator state \"" + s.name + "\" when: expected {\"flag\": true|false}");
                    for (auto it = wh->begin(); it != wh->end(); ++it) {
                        // Without this check a misspelt flag would become a condition on a name
                        // that the animator does not declare.
                        if (std::find(a.flags.begin(), a.flags.end(), it.key()) == a.flags.end()) {
                            return fail(w, "animator state \"" + s.name + "\": unknown flag \"" + it.key() + "\"");
                        }
                        bool value = false;
                        if (!boolean(it.value(), value, w, "animator state \"" + s.name + "\" flag")) return false;
                        s.when.emplace_back(it.key(), value);
                    }
                }
                if (auto p = sj.find("pictures"); p != sj.end()) {
                    if (!p->is_array()) return fail(w, "animator state \"" + s.name + "\" pictures: expected a list");
                    for (const auto& pic : *p) {
                        std::string name;
                        if (!string(pic, name, w, "animator state pictures")) return false;
                        s.pictures.push_back(name);
                    }
                }
                if (auto fps = sj.find("fps"); fps != sj.end() && !number(*fps, s.framesPerSecond, w, "animator state fps")) return false;
                if (auto p = sj.find("whenPaused"); p != sj.end() && !boolean(*p, s.whenPaused, w, "animator state whenPaused")) return false;
                // States keep the order of the file.
                a.states.push_back(std::move(s));
            }
        }
        return true;
    }

    // Fills in the object at position `self`, whose name tree has already set. `objects` has its
    // final size by now, so the reference `o` stays valid throughout.
    bool object(const Json& j, const Names& names, std::size_t self, std::vector<ObjectDef>& objects, const Where& file) {
        ObjectDef& o = objects[self];
        Where w = file;
        w.object = o.name;
        // "name" and "button" are listed although they are not read here: tree takes the first,
        // and buttons takes the second once all objects are known.
        if (!onlyKeys(j, {"name", "tag", "active", "position", "parent", "rect", "camera", "sprite", "body", "colliders",
                          "sound", "label", "image", "button", "animator", "components"},
                      w)) {
            return false;
        }
        if (auto v = j.find("tag"); v != j.end() && !string(*v, o.tag, w, "tag")) return false;
        if (auto v = j.find("active"); v != j.end() && !boolean(*v, o.active, w, "active")) return false;
        if (auto v = j.find("position"); v != j.end() && !position(*v, o.position, w)) return false;
        if (auto v = j.find("parent"); v != j.end()) {
            ObjectLink p;
            if (!objectLink(*v, names, p, w, "parent")) return false;
            // Applies even to "parent": null, so the first object of a template must leave the key
            // out altogether. spawnedTree_ tells templates from scenes, where the first object may
            // carry the key.
            if (self == 0 && spawnedTree_) return fail(w, "parent: the first object of a template is the one spawned and has no parent");
            // The object at position 3 can have 0, 1 or 2 as its parent. This rules out an object
            // being its own parent and any cycle, and means that a single forward pass meets each
            // parent before its children.
            if (p.index >= static_cast<int>(self)) return fail(w, "parent: the parent must come before its children in the file");
            o.parent = p.index;
        }
        if (auto v = j.find("rect"); v != j.end()) {
            if (!v->is_array() || v->size() != 4) return fail(w, "rect: expected [x, y, width, height] in screen pixels, got " + shown(*v));
            ScreenRect r;
            if (!number((*v)[0], r.x, w, "rect") || !number((*v)[1], r.y, w, "rect") || !number((*v)[2], r.w, w, "rect") ||
                !number((*v)[3], r.h, w, "rect")) {
                return false;
            }
            // Zero is allowed here, unlike for colliders.
            if (r.w < 0 || r.h < 0) return fail(w, "rect: width and height must not be negative");
            o.rect = r;
        }
        if (auto v = j.find("camera"); v != j.end()) {
            // onlyKeys has already recorded its own message when it fails, so the text given here
            // is seen only when the value is not an object.
            if (!v->is_object() || !onlyKeys(*v, {"background"}, w)) return fail(w, "camera: expected {\"background\"}");
            // As with the other parts below, the values are collected in a local and assigned at
            // the end. An empty object, "camera": {}, is therefore still assigned, with the
            // defaults of CameraDef.
            CameraDef c;
            if (auto p = v->find("background"); p != v->end() && !color(*p, c.background, w, "camera background")) return false;
            o.camera = c;
        }
        if (auto v = j.find("sprite"); v != j.end()) {
            if (!v->is_object() || !onlyKeys(*v, {"picture", "size"}, w)) return fail(w, "sprite: expected {\"picture\", \"size\"}");
            SpriteDef s;
            if (auto p = v->find("picture"); p != v->end() && !string(*p, s.picture, w, "sprite picture")) return false;
            if (auto p = v->find("size"); p != v->end() && !point(*p, s.size, w, "sprite size")) return false;
            o.sprite = s;
        }
        if (auto v = j.find("body"); v != j.end()) {
            BodyDef b;
            if (!body(*v, b, w)) return false;
            o.body = b;
        }
        if (auto v = j.find("colliders"); v != j.end()) {
            if (!v->is_array()) return fail(w, "colliders: expected a list");
            for (const auto& cj : *v) {
                ColliderDef c;
                if (!collider(cj, c, w)) return false;
                // Several colliders on one object are allowed and keep their order.
                o.colliders.push_back(c);
            }
        }
        if (auto v = j.find("sound"); v != j.end()) {
            if (!v->is_object() || !onlyKeys(*v, {"clip", "loop", "volume", "length"}, w)) return fail(w, "sound: expected {\"clip\", \"loop\", \"volume\", \"length\"}");
            SoundDef s;
            // The clip is the one member of a sound that must be given. If it is present but not a
            // string, the more exact message from string() is the one that is kept.
            if (auto p = v->find("clip"); p == v->end() || !string(*p, s.clip, w, "sound clip")) return fail(w, "sound: needs a \"clip\" name");
            if (auto p = v->find("loop"); p != v->end() && !boolean(*p, s.loop, w, "sound loop")) return false;
            if (auto p = v->find("volume"); p != v->end() && !number(*p, s.volume, w, "sound volume")) return false;
            if (auto p = v->find("length"); p != v->end() && !number(*p, s.length, w, "sound length")) return false;
            o.sound = s;
        }
        if (auto v = j.find("label"); v != j.end()) {
            if (!v->is_object() || !onlyKeys(*v, {"text", "size", "color", "align"}, w)) return false;
            LabelDef l;
            if (auto p = v->find("text"); p != v->end() && !string(*p, l.text, w, "label text")) return false;
            if (auto p = v->find("size"); p != v->end() && !number(*p, l.size, w, "label size")) return false;
            // Tested after the optional read, so it covers the default size as well as one from
            // the file.
            if (l.size <= 0) return fail(w, "label size: must be positive");
            if (auto p = v->find("color"); p != v->end() && !color(*p, l.color, w, "label color")) return false;
            if (auto p = v->find("align"); p != v->end()) {
                // Uses the same approach as the body type: a value that is not a string turns into
                // empty text and is refused with the list of allowed words.
                const std::string a = p->is_string() ? p->get<std::string>() : "";
                if (a == "left") l.align = Align::Left;
                else if (a == "center") l.align = Align::Center;
                else if (a == "right") l.align = Align::Right;
                else return fail(w, "label align: expected \"left\", \"center\" or \"right\", got " + shown(*p));
            }
            o.label = l;
        }
        if (auto v = j.find("image"); v != j.end()) {
            if (!v->is_object() || !onlyKeys(*v, {"picture", "enabled", "fill", "fillMethod", "color"}, w)) return false;
            ImageDef img;
            if (auto p = v->find("picture"); p != v->end() && !string(*p, img.picture, w, "image picture")) return false;
            if (auto p = v->find("enabled"); p != v->end() && !boolean(*p, img.enabled, w, "image enabled")) return false;
            if (auto p = v->find("fill"); p != v->end() && !number(*p, img.fill, w, "image fill")) return false;
            if (auto p = v->find("color"); p != v->end() && !color(*p, img.color, w, "image color")) return false;
            if (auto p = v->find("fillMethod"); p != v->end()) {
                const std::string m = p->is_string() ? p->get<std::string>() : "";
                if (m == "none") img.fillMethod = FillMethod::None;
                else if (m == "vertical") img.fillMethod = FillMethod::Vertical;
                else if (m == "horizontal") img.fillMethod = FillMethod::Horizontal;
                else if (m == "radial") img.fillMethod = FillMethod::Radial;
                else return fail(w, "image fillMethod: expected \"none\", \"vertical\", \"horizontal\" or \"radial\", got " + shown(*p));
            }
            o.image = img;
        }
        if (auto v = j.find("animator"); v != j.end()) {
            AnimatorDef a;
            if (!animator(*v, a, w)) return false;
            o.animator = std::move(a);
        }
        if (auto v = j.find("components"); v != j.end()) {
            if (!v->is_array()) return fail(w, "components: expected a list");
            for (const auto& cj : *v) {
                ComponentDef c;
                if (!component(cj, names, c, w)) return false;
                // The position in this list is the slot number that button bindings store, so the
                // order of the file must be kept.
                o.components.push_back(std::move(c));
            }
        }
        return true;
    }

    // Buttons bind to components of any object of the tree, so they are read last.
    bool buttons(const Json& list, const Names& names, std::vector<ObjectDef>& objects, const Where& file) {
        // `list` and `objects` run in step, as tree made one object for each entry, and it has
        // also checked that each entry is a JSON object, so find can be used directly.
        for (std::size_t n = 0; n < objects.size(); ++n) {
            const Json& j = list[n];
            auto v = j.find("button");
            if (v == j.end()) continue;
            Where w = file;
            w.object = objects[n].name;
            if (!v->is_object()) return fail(w, "button: expected {\"onClick\", \"interactable\", \"keys\", \"pressedPicture\"}");
            if (!onlyKeys(*v, {"onClick", "interactable", "keys", "pressedPicture"}, w)) return false;
            ButtonDef b;
            if (auto p = v->find("pressedPicture"); p != v->end() && !string(*p, b.pressedPicture, w, "button pressedPicture")) return false;
            if (auto p = v->find("interactable"); p != v->end() && !boolean(*p, b.interactable, w, "button interactable")) return false;
            if (auto p = v->find("keys"); p != v->end() && !keys(*p, b.keys, w)) return false;
            if (auto p = v->find("onClick"); p != v->end()) {
                if (!p->is_array()) return fail(w, "button onClick: expected a list of \"Object/Component.action\"");
                for (const auto& bj : *p) {
                    BindingDef bs;
                    // Binds against the finished objects, so a button may name a component on an
                    // object that comes later in the file, or on its own object.
                    if (!binding(bj, names, objects, bs, w)) return false;
                    b.onClick.push_back(bs);
                }
            }
            objects[n].button = std::move(b);
        }
        return true;
    }

    // Makes three passes over the same list: names, objects, buttons. Each pass needs the complete
    // result of the one before. An empty list is accepted here; templateFile refuses it for
    // templates.
    bool tree(const Json& doc, const std::string& source, TreeDef& out) {
        const Where file{source, "", ""};
        auto list = doc.find("objects");
        if (list == doc.end() || !list->is_array()) return fail(file, "expected \"objects\": [ ... ]");
        out.source = source;
        // Sized once and not grown afterwards, because the later passes hold references into the
        // vector and use positions in it as links.
        out.objects.resize(list->size());
        Names names;
        for (std::size_t n = 0; n < list->size(); ++n) {
            const Json& j = (*list)[n];
            if (!j.is_object()) return fail(file, "objects[" + std::to_string(n) + "]: expected an object");
            auto name = j.find("name");
            if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
                return fail(file, "objects[" + std::to_string(n) + "]: every object needs a non-empty \"name\"");
            }
            out.objects[n].name = name->get<std::string>();
            // emplace leaves the first entry in place and reports false for a second object of the
            // same name, which is how repeated names are found.
            if (!names.index.emplace(out.objects[n].name, static_cast<int>(n)).second) names.repeated.insert(out.objects[n].name);
        }
        for (std::size_t n = 0; n < list->size(); ++n) {
            if (!object((*list)[n], names, n, out.objects, file)) return false;
        }
        return buttons(*list, names, out.objects, file);
    }

    bool templateFile(const DataText& in, TreeDef& out) {
        Json doc;
        if (!parse(in, doc)) return false;
        const Where file{in.source, "", ""};
        if (!onlyKeys(doc, {"objects"}, file)) return false;
        // Switches on the rule in object() that the first object has no parent. It is cleared
        // before the result is looked at, so that a failed read does not leave the rule on for a
        // scene.
        spawnedTree_ = true;
        const bool read = tree(doc, in.source, out);
        spawnedTree_ = false;
        if (!read) return false;
        if (out.objects.empty()) return fail(file, "a template needs at least one object");
        // Starts at 1 because object 0 is the root. As parents come before their children, object
        // 1 must hang on 0, object 2 on 0 or 1, and so on, so each chain of parents ends at the
        // root.
        for (std::size_t n = 1; n < out.objects.size(); ++n) {
            if (out.objects[n].parent < 0) {
                return fail({in.source, out.objects[n].name, ""}, "every other object of a template must have a parent (the template is spawned as one tree)");
            }
        }
        return true;
    }

    // Reads one scene into a local and moves it into the catalog at the very end, so a scene that
    // fails does not appear there.
    bool sceneFile(const DataText& in) {
        Json doc;
        if (!parse(in, doc)) return false;
        const Where file{in.source, "", ""};
        if (!onlyKeys(doc, {"scene", "name", "gravity", "objects"}, file)) return false;
        SceneDef scene;
        auto idx = doc.find("scene");
        if (idx == doc.end()) return fail(file, "expected \"scene\": the scene index");
        if (!integer(*idx, scene.index, file, "scene") ) return false;
        if (scene.index < 0) return fail(file, "scene: the index must not be negative");
        if (auto n = doc.find("name"); n != doc.end() && !string(*n, scene.tree.name, file, "name")) return false;
        if (auto g = doc.find("gravity"); g != doc.end() && !point(*g, scene.gravity, file, "gravity")) return false;
        // Two files may not claim the same index. This is checked before the objects are read, and
        // the message names both files.
        if (const SceneDef* other = catalog_.scene(scene.index)) {
            return fail(file, "scene " + std::to_string(scene.index) + " is also defined by " + other->tree.source);
        }
        if (!tree(doc, in.source, scene.tree)) return false;
        catalog_.scenes.emplace(scene.index, std::move(scene));
        return true;
    }

    // Adds an empty template named after the file, so "templates/cat.json" becomes "cat". The
    // TreeDef is held by pointer, so links to it stay valid while the map grows. emplace would
    // drop a second one of the same name, so the caller has to check for that beforehand.
    void declareTemplate(const DataText& in) {
        const std::string name = std::filesystem::path(in.source).stem().string();
        auto t = std::make_unique<TreeDef>();
        t->name = name;
        catalog_.templates.emplace(name, std::move(t));
    }

    // Fills in the tree that declareTemplate made for the same source. It must have been called
    // before, as the result of find is used without a check.
    bool defineTemplate(const DataText& in) {
        const std::string name = std::filesystem::path(in.source).stem().string();
        // Filled in place and not replaced, since TemplateLink values may already hold this
        // address.
        TreeDef& t = *catalog_.templates.find(name)->second;
        return templateFile(in, t);
    }

private:
    const ComponentRegistry& registry_;
    Catalog& catalog_;
    std::string error_;
    bool spawnedTree_ = false;  // reading a template
};

bool readFile(const std::filesystem::path& p, std::string& out) {
    // Binary mode keeps the bytes as they are on platforms that would otherwise translate line
    // ends.
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

bool listJson(const std::filesystem::path& dir, const std::filesystem::path& shownAs, std::vector<DataText>& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return true;  // a folder may be absent
    std::vector<std::filesystem::path> files;
    // An error while listing ends the loop and is reported after it, so a folder that was listed
    // only in part is not taken for complete.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        error = dir.string() + ": cannot list the folder: " + ec.message();
        return false;
    }
    // The order in which a directory is listed is not specified. Sorting makes the load order, and
    // so the error that is reported first, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        DataText t;
        // The source is a display path relative to the data folder, such as scenes/a.json, not the
        // path the file is opened by.
        t.source = (shownAs / f.filename()).string();
        if (!readFile(f, t.text)) {
            error = t.source + ": cannot be read";
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace

LoadReport loadCatalogFromText(const std::vector<DataText>& scenes, const std::vector<DataText>& templates,
                               const ComponentRegistry& registry, Catalog& catalog) {
    Reader reader(registry, catalog);
    // The first loop only registers names, so that the second can resolve links between templates
    // in any order.
    for (const auto& t : templates) {
        const std::string name = std::filesystem::path(t.source).stem().string();
        // Two sources in different folders can share a stem, such as a/cat.json and b/cat.json. A
        // name already in the catalog that was passed in is refused in the same way.
        if (catalog.findTemplate(name)) return {false, t.source + ": a template named \"" + name + "\" exists twice"};
        reader.declareTemplate(t);
    }
    for (const auto& t : templates) {
        if (!reader.defineTemplate(t)) return {false, reader.error()};
    }
    // Scenes come last, as their components may link to templates. By now all templates have been
    // read in full.
    for (const auto& s : scenes) {
        if (!reader.sceneFile(s)) return {false, reader.error()};
    }
    // A default LoadReport stands for success.
    return {};
}

LoadReport loadCatalog(const std::filesystem::path& dataDir, const ComponentRegistry& registry, Catalog& catalog) {
    std::vector<DataText> scenes;
    std::vector<DataText> templates;
    std::string error;
    // The first folder that fails ends the chain, so `error` belongs to that one.
    if (!listJson(dataDir / "scenes", "scenes", scenes, error) || !listJson(dataDir / "templates", "templates", templates, error)) {
        return {false, error};
    }
    // Puts the data folder in front so that messages show a path the user can open. Template names
    // are not affected, because they come from the stem alone.
    for (auto& s : scenes) s.source = (dataDir / s.source).string();
    for (auto& t : templates) t.source = (dataDir / t.source).string();
    // A missing scenes folder gives no error in listJson and ends up here. Templates may be
    // absent, as a scene need not use them.
    if (scenes.empty()) return {false, (dataDir / "scenes").string() + ": no scene files found (is --data right?)"};
    return loadCatalogFromText(scenes, templates, registry, catalog);
}

}  // namespace wr
