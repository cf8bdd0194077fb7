#include "engine/data/scene_loader.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/data/json_text.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_instance.hpp"
#include "engine/data/scene_values.hpp"
#include "engine/base/text_file.hpp"

namespace wr {

namespace {

using scene::Json;
using scene::shown;
using scene::Where;

// How a tree names its objects, and what it held before rects were placed. Kept beside each
// template so that instances of it can be laid out in the trees that hold them.
struct Layout {
    // The name by which links in the tree's own file reach each object: its name, or for an
    // object brought by an instance "Instance/Name" ("Outer/Inner/Name" through two).
    std::vector<std::string> paths;
    std::vector<std::optional<ScreenRect>> rects;  // as written: relative to the nearest rect above
    std::vector<std::string> instance;             // the instance each object came with, if any
    std::vector<std::string> templ;                //   and its template, for messages
};

struct TemplateFile {
    enum class State : std::uint8_t { Declared, Reading, Done, Failed };
    const DataText* text = nullptr;
    TreeDef* def = nullptr;
    State state = State::Declared;
    Layout layout;
    std::map<std::string, std::size_t, std::less<>> byPath;  // position of each path but the root's
    std::string needsSkin;  // the first picture still waiting for a skin, for messages
};

// Names of the objects of one tree, to resolve links.
struct Names {
    std::map<std::string, int, std::less<>> index;
    std::set<std::string, std::less<>> repeated;

    void add(const std::string& path, int at) {
        if (!index.emplace(path, at).second) repeated.insert(path);
    }
};

// One entry of a file's "objects" list: a plain object, or an instance taking several places.
struct Entry {
    std::size_t base = 0;
    TemplateFile* templ = nullptr;
    std::string name;
};

bool validName(const std::string& s) { return !s.empty() && s.find('/') == std::string::npos; }

class Reader : public scene::Values {
public:
    Reader(const ComponentRegistry& registry, Catalog& catalog) : registry_(registry), catalog_(catalog) {}

    bool parse(const DataText& in, Json& out) {
        const Where file{in.source, "", "", ""};
        if (auto deep = tooDeep(in.text)) {
            return fail(file, "not valid scene data: lists and objects nest deeper than " + std::to_string(kMaxJsonNesting) +
                                  " levels at " + describe(*deep));
        }
        // The parser would keep the last of two equal keys; scene data must not say a thing twice.
        if (auto twice = repeatedKey(in.text)) {
            return fail(file, "the key " + shown(Json(twice->key)) + " appears twice in one object, at " + describe(twice->at));
        }
        try {
            out = Json::parse(in.text);
        } catch (const Json::parse_error& e) {
            std::string reason = e.what();
            const auto column = reason.find("column ");
            const auto colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
            reason = colon == std::string::npos ? "" : reason.substr(colon + 2);
            if (reason.size() > 120) reason = reason.substr(0, 117) + "...";
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            const TextPlace at = placeOf(in.text, e.byte > 0 ? e.byte - 1 : 0);
            return fail(file, "not valid JSON at " + describe(at) + (reason.empty() ? "" : ": " + reason));
        } catch (const Json::exception& e) {
            std::string reason = e.what();
            if (const auto close = reason.find("] "); close != std::string::npos) reason = reason.substr(close + 2);
            if (reason.size() > 120) reason = reason.substr(0, 117) + "...";
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            return fail(file, "not valid JSON: " + reason);
        }
        if (!out.is_object()) return fail(file, "expected a JSON object at the top");
        return true;
    }

    // --- links ---

    bool objectLink(const Json& v, const Names& names, ObjectLink& out, const Where& w, const std::string& what) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (v.is_object() && v.size() == 1 && v.contains("sceneObject")) {
            const Json& name = v["sceneObject"];
            if (!spawnedTree_) {
                return fail(w, what + ": {\"sceneObject\": ...} links a template to the scene it is spawned into; "
                                      "in a scene, give the object's name");
            }
            if (!name.is_string() || !validName(name.get_ref<const std::string&>())) {
                return fail(w, what + ": sceneObject: expected the name of an object of the scene, got " + shown(name));
            }
            out = {};
            out.sceneObject = name.get<std::string>();
            return true;
        }
        if (!v.is_string()) {
            return fail(w, what + ": expected the name of an object of this file, {\"sceneObject\": \"Name\"} in a "
                                  "template, or null, got " + shown(v));
        }
        const auto& name = v.get_ref<const std::string&>();
        if (names.repeated.count(name)) {
            return fail(w, what + ": the name " + shown(v) +
                               " is used by several objects; links need a unique name (reach an object of an "
                               "instance as \"Instance/Name\")");
        }
        auto it = names.index.find(name);
        if (it == names.index.end()) return fail(w, what + ": no object named " + shown(v) + " in this file");
        out = ObjectLink{it->second, {}};
        return true;
    }

    bool templateLink(const Json& v, TemplateLink& out, const Where& w, const std::string& what) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string()) return fail(w, what + ": expected the name of a template, or null, got " + shown(v));
        const TreeDef* t = catalog_.findTemplate(v.get_ref<const std::string&>());
        if (!t) return fail(w, what + ": no template named " + shown(v) + " in templates/");
        out = {t};
        Where at = w;
        at.part += (at.part.empty() ? "" : ": ") + what;
        spawned_.push_back({t, std::move(at)});
        return true;
    }

    bool fieldValue(const FieldDesc& f, const Json& v, const Names& names, FieldValue& out, const Where& w) {
        const std::string what = "field \"" + f.name + "\"";
        auto one = [&](auto value, auto read) {
            if (!read(v, value, what)) return false;
            out = std::move(value);
            return true;
        };
        auto list = [&](auto item, auto read) {
            if (!v.is_array()) return fail(w, what + ": expected " + fieldKindName(f.kind) + ", got " + shown(v));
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
        return fail(w, what + ": unsupported field kind");
    }

    // A designer field of `type` named `name`, or a message.
    const FieldDesc* designerField(const ComponentType& type, const std::string& name, const Where& w) {
        const FieldDesc* f = type.field(name);
        if (!f) {
            fail(w, "field " + shown(Json(name)) + ": the component has no such field");
            return nullptr;
        }
        if (!f->designer) {
            fail(w, "field " + shown(Json(name)) + ": is the component's own state, not set by scene data");
            return nullptr;
        }
        return f;
    }

    // Sets field `f` of `c` to `v`, in place of a value given before.
    static void setValue(ComponentDef& c, const FieldDesc& f, FieldValue v) {
        const auto at = static_cast<std::size_t>(&f - c.type->fields.data());
        for (auto& [pos, value] : c.values) {
            if (pos == at) {
                value = std::move(v);
                return;
            }
        }
        c.values.emplace_back(at, std::move(v));
    }

    bool component(const Json& j, const Names& names, ComponentDef& out, Where w) {
        if (!j.is_object()) return fail(w, "components: expected an object with a \"type\", got " + shown(j));
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) return fail(w, "components: every component needs a \"type\" string");
        const std::string& typeName = t->get_ref<const std::string&>();
        out.type = registry_.find(typeName);
        w.part = "component " + shown(*t);
        if (!out.type) return fail(w, "unknown component type (is it registered in game/register_components.cpp?)");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldDesc* f = designerField(*out.type, it.key(), w);
            if (!f) return false;
            FieldValue v;
            if (!fieldValue(*f, it.value(), names, v, w)) return false;
            out.values.emplace_back(static_cast<std::size_t>(f - out.type->fields.data()), std::move(v));
        }
        return true;
    }

    bool binding(const Json& v, const Names& names, const std::vector<ObjectDef>& objects, BindingDef& out, Where w) {
        w.part = "button onClick";
        if (!v.is_string()) return fail(w, "expected \"Object/Component.action\", got " + shown(v));
        const auto& text = v.get_ref<const std::string&>();
        const auto slash = text.rfind('/');
        const auto dot = text.rfind('.');
        if (slash == std::string::npos || dot == std::string::npos || dot < slash) {
            return fail(w, "expected \"Object/Component.action\", got " + shown(v));
        }
        ObjectLink link;
        if (!objectLink(Json(text.substr(0, slash)), names, link, w, "binding " + shown(v))) return false;
        if (link.index < 0) return fail(w, "binding " + shown(v) + ": expected an object name before the \"/\"");
        const std::string typeName = text.substr(slash + 1, dot - slash - 1);
        const std::string actionName = text.substr(dot + 1);
        const ObjectDef& target = objects[static_cast<std::size_t>(link.index)];
        for (std::size_t s = 0; s < target.components.size(); ++s) {
            if (target.components[s].type->name != typeName) continue;
            out.object = link.index;
            out.type = target.components[s].type;
            out.componentSlot = s;
            out.action = out.type->action(actionName);
            if (!out.action) {
                return fail(w, "binding " + shown(v) + ": " + shown(Json(typeName)) + " has no button action " +
                                   shown(Json(actionName)));
            }
            return true;
        }
        return fail(w, "binding " + shown(v) + ": object \"" + target.name + "\" carries no " + shown(Json(typeName)));
    }

    bool keys(const Json& v, std::vector<Key>& out, const Where& w) {
        if (!v.is_array()) return fail(w, "keys: expected a list of key names, got " + shown(v));
        for (const auto& k : v) {
            std::optional<Key> key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
            if (!key) return fail(w, "keys: unknown key " + shown(k) + " (Down, Up, Left, Right, Space, Escape, Return, A-Z)");
            out.push_back(*key);
        }
        return true;
    }

    // --- the parts of an object ---

    bool body(const Json& j, BodyDef& b, const Where& w) {
        if (!part(j, "body", {"type", "gravityScale", "mass", "linearDamping", "fixedRotation"}, w)) return false;
        if (auto t = j.find("type"); t != j.end()) {
            const std::string s = t->is_string() ? t->get<std::string>() : "";
            if (s == "dynamic") b.type = BodyType::Dynamic;
            else if (s == "kinematic") b.type = BodyType::Kinematic;
            else if (s == "static") b.type = BodyType::Static;
            else return fail(w, "body type: expected \"dynamic\", \"kinematic\" or \"static\", got " + shown(*t));
        }
        if (auto v = j.find("gravityScale"); v != j.end() &&
            !numberIn(*v, b.gravityScale, -limits::kGravityScale, limits::kGravityScale, w, "body gravityScale")) {
            return false;
        }
        if (auto v = j.find("mass"); v != j.end() && !numberIn(*v, b.mass, 0.0f, limits::kMassMax, w, "body mass")) return false;
        if (auto v = j.find("linearDamping");
            v != j.end() && !numberIn(*v, b.linearDamping, 0.0f, limits::kDampingMax, w, "body linearDamping")) {
            return false;
        }
        if (auto v = j.find("fixedRotation"); v != j.end() && !boolean(*v, b.fixedRotation, w, "body fixedRotation")) return false;
        return true;
    }

    bool collider(const Json& j, ColliderDef& c, const Where& w) {
        if (!part(j, "colliders", {"box", "circle", "offset", "trigger", "friction", "density"}, w)) return false;
        const auto box = j.find("box");
        const auto circle = j.find("circle");
        if ((box == j.end()) == (circle == j.end())) return fail(w, "collider: give exactly one of \"box\": [w, h] and \"circle\": radius");
        if (box != j.end()) {
            c.shape = ColliderDef::Shape::Box;
            const float lo = limits::kColliderSizeMin;
            const float hi = limits::kColliderSizeMax;
            const std::string range = scene::rangeText(lo, hi, false);
            if (!box->is_array() || box->size() != 2 || !number((*box)[0], c.size.x, w, "collider box") ||
                !number((*box)[1], c.size.y, w, "collider box") || !(c.size.x >= lo && c.size.x <= hi) ||
                !(c.size.y >= lo && c.size.y <= hi)) {
                return fail(w, "collider box: expected [width, height], both positive, " + range + " units, got " + shown(*box));
            }
        } else {
            c.shape = ColliderDef::Shape::Circle;
            const float lo = limits::kRadiusMin;
            const float hi = limits::kRadiusMax;
            if (!number(*circle, c.radius, w, "collider circle") || !(c.radius >= lo && c.radius <= hi)) {
                return fail(w, "collider circle: expected a positive radius " + scene::rangeText(lo, hi, false) +
                                   " units, got " + shown(*circle));
            }
        }
        if (auto v = j.find("offset"); v != j.end() && !pointWithin(*v, c.offset, limits::kColliderOffset, w, "collider offset")) {
            return false;
        }
        if (auto v = j.find("trigger"); v != j.end() && !boolean(*v, c.trigger, w, "collider trigger")) return false;
        if (auto v = j.find("friction"); v != j.end() && !numberIn(*v, c.friction, 0.0f, limits::kFrictionMax, w, "collider friction")) {
            return false;
        }
        if (auto v = j.find("density"); v != j.end() && !numberIn(*v, c.density, 0.0f, limits::kDensityMax, w, "collider density")) {
            return false;
        }
        return true;
    }

    // A dynamic body that turns needs a rotational inertia above zero, which the physics
    // library computes in floats about the body's origin and then moves to the centre of mass:
    // colliders far from the origin against their size leave nothing but rounding.
    bool turningBody(const ObjectDef& o, const Where& w) {
        if (!o.body || o.body->type != BodyType::Dynamic || o.body->fixedRotation) return true;
        for (const ColliderDef& c : o.colliders) {
            const float size = c.shape == ColliderDef::Shape::Box ? std::max(c.size.x, c.size.y) : 2.0f * c.radius;
            const float off = std::hypot(c.offset.x, c.offset.y);
            if (o.body->mass > 0.0f && off > 0.0f) {
                return fail(w, "collider offset: a dynamic body that turns (\"fixedRotation\": false) and gives a \"mass\" "
                               "needs its colliders centred on it");
            }
            if (off > 10.0f * size) {
                return fail(w, "collider offset: a dynamic body that turns (\"fixedRotation\": false) needs each collider "
                               "within 10 times its size of the body");
            }
        }
        return true;
    }

    bool animator(const Json& j, AnimatorDef& a, const Where& w) {
        if (!part(j, "animator", {"flags", "states"}, w)) return false;
        std::set<std::string, std::less<>> flags;
        if (auto f = j.find("flags"); f != j.end()) {
            if (!f->is_array()) return fail(w, "animator flags: expected a list of names, got " + shown(*f));
            for (const auto& n : *f) {
                std::string s;
                if (!string(n, s, w, "animator flags")) return false;
                flags.insert(s);
                a.flags.push_back(s);
            }
        }
        if (auto st = j.find("states"); st != j.end()) {
            if (!st->is_array()) return fail(w, "animator states: expected a list, got " + shown(*st));
            for (const auto& sj : *st) {
                if (!part(sj, "animator states", {"name", "when", "whenPaused", "pictures", "fps"}, w)) return false;
                AnimState s;
                if (auto n = sj.find("name"); n != sj.end() && !string(*n, s.name, w, "animator state name")) return false;
                const std::string state = "animator state " + shown(Json(s.name));
                if (auto wh = sj.find("when"); wh != sj.end()) {
                    if (!wh->is_object()) return fail(w, state + " when: expected {\"flag\": true|false}, got " + shown(*wh));
                    for (auto it = wh->begin(); it != wh->end(); ++it) {
                        if (!flags.count(it.key())) return fail(w, state + ": unknown flag " + shown(Json(it.key())));
                        bool value = false;
                        if (!boolean(it.value(), value, w, state + " flag")) return false;
                        s.when.emplace_back(it.key(), value);
                    }
                }
                if (auto p = sj.find("pictures"); p != sj.end()) {
                    if (!p->is_array()) return fail(w, state + " pictures: expected a list, got " + shown(*p));
                    for (const auto& pic : *p) {
                        std::string name;
                        if (!string(pic, name, w, "animator state pictures")) return false;
                        s.pictures.push_back(name);
                    }
                }
                if (auto fps = sj.find("fps"); fps != sj.end() && !numberIn(*fps, s.framesPerSecond, 0.0f, 1000.0f, w, state + " fps")) {
                    return false;
                }
                if (auto p = sj.find("whenPaused"); p != sj.end() && !boolean(*p, s.whenPaused, w, state + " whenPaused")) return false;
                a.states.push_back(std::move(s));
            }
        }
        return true;
    }

    bool label(const Json& j, LabelDef& l, const Where& w) {
        if (!part(j, "label", {"text", "size", "color", "align"}, w)) return false;
        if (auto p = j.find("text"); p != j.end() && !string(*p, l.text, w, "label text")) return false;
        if (auto p = j.find("size"); p != j.end() && !numberIn(*p, l.size, 0.0f, limits::kLabelSize, w, "label size", true)) return false;
        if (auto p = j.find("color"); p != j.end() && !color(*p, l.color, w, "label color")) return false;
        if (auto p = j.find("align"); p != j.end()) {
            const std::string a = p->is_string() ? p->get<std::string>() : "";
            if (a == "left") l.align = Align::Left;
            else if (a == "center") l.align = Align::Center;
            else if (a == "right") l.align = Align::Right;
            else return fail(w, "label align: expected \"left\", \"center\" or \"right\", got " + shown(*p));
        }
        return true;
    }

    bool image(const Json& j, ImageDef& img, const Where& w) {
        if (!part(j, "image", {"picture", "enabled", "fill", "fillMethod", "color"}, w)) return false;
        if (auto p = j.find("picture"); p != j.end() && !string(*p, img.picture, w, "image picture")) return false;
        if (auto p = j.find("enabled"); p != j.end() && !boolean(*p, img.enabled, w, "image enabled")) return false;
        if (auto p = j.find("fill"); p != j.end() && !number(*p, img.fill, w, "image fill")) return false;
        if (auto p = j.find("color"); p != j.end() && !color(*p, img.color, w, "image color")) return false;
        if (auto p = j.find("fillMethod"); p != j.end()) {
            const std::string m = p->is_string() ? p->get<std::string>() : "";
            if (m == "none") img.fillMethod = FillMethod::None;
            else if (m == "vertical") img.fillMethod = FillMethod::Vertical;
            else if (m == "horizontal") img.fillMethod = FillMethod::Horizontal;
            else if (m == "radial") img.fillMethod = FillMethod::Radial;
            else return fail(w, "image fillMethod: expected \"none\", \"vertical\", \"horizontal\" or \"radial\", got " + shown(*p));
        }
        return true;
    }

    bool sound(const Json& j, SoundDef& s, const Where& w) {
        if (!part(j, "sound", {"clip", "loop", "volume", "length"}, w)) return false;
        auto clip = j.find("clip");
        if (clip == j.end()) return fail(w, "sound: needs a \"clip\" name");
        if (!string(*clip, s.clip, w, "sound clip")) return false;
        if (auto p = j.find("loop"); p != j.end() && !boolean(*p, s.loop, w, "sound loop")) return false;
        if (auto p = j.find("volume"); p != j.end() && !numberIn(*p, s.volume, 0.0f, 1.0f, w, "sound volume")) return false;
        if (auto p = j.find("length"); p != j.end() && !numberIn(*p, s.length, 0.0f, 86400.0f, w, "sound length")) return false;
        return true;
    }

    bool object(const Json& j, const Names& names, std::size_t self, bool first, std::vector<ObjectDef>& objects,
                Layout& layout, const Where& file) {
        ObjectDef& o = objects[self];
        Where w = file;
        w.object = o.name;
        if (!onlyKeys(j, {"name", "tag", "active", "position", "parent", "rect", "camera", "sprite", "body", "colliders",
                          "sound", "label", "image", "button", "animator", "components"},
                      w)) {
            return false;
        }
        if (auto v = j.find("tag"); v != j.end() && !string(*v, o.tag, w, "tag")) return false;
        if (auto v = j.find("active"); v != j.end() && !boolean(*v, o.active, w, "active")) return false;
        if (auto v = j.find("position"); v != j.end() && !position(*v, o.position, w)) return false;
        if (auto v = j.find("parent"); v != j.end() && !parent(*v, names, self, first, o, w)) return false;
        if (auto v = j.find("rect"); v != j.end()) {
            ScreenRect r;
            if (!rect(*v, r, w)) return false;
            layout.rects[self] = r;
        }
        if (auto v = j.find("camera"); v != j.end()) {
            if (!part(*v, "camera", {"background"}, w)) return false;
            CameraDef c;
            if (auto p = v->find("background"); p != v->end() && !color(*p, c.background, w, "camera background")) return false;
            o.camera = c;
        }
        if (auto v = j.find("sprite"); v != j.end()) {
            if (!part(*v, "sprite", {"picture", "size"}, w)) return false;
            SpriteDef s;
            if (auto p = v->find("picture"); p != v->end() && !string(*p, s.picture, w, "sprite picture")) return false;
            if (auto p = v->find("size"); p != v->end()) {
                if (!p->is_array() || p->size() != 2) return fail(w, "sprite size: expected [width, height], got " + shown(*p));
                if (!numberIn((*p)[0], s.size.x, 0.0f, limits::kSpriteSize, w, "sprite size", true) ||
                    !numberIn((*p)[1], s.size.y, 0.0f, limits::kSpriteSize, w, "sprite size", true)) {
                    return false;
                }
            }
            o.sprite = s;
        }
        if (auto v = j.find("body"); v != j.end()) {
            BodyDef b;
            if (!body(*v, b, w)) return false;
            o.body = b;
        }
        if (auto v = j.find("colliders"); v != j.end()) {
            if (!v->is_array()) return fail(w, "colliders: expected a list, got " + shown(*v));
            if (v->size() > limits::kCollidersPerObject) {
                return fail(w, "colliders: " + std::to_string(v->size()) + " colliders; an object has at most " +
                                   std::to_string(limits::kCollidersPerObject));
            }
            for (const auto& cj : *v) {
                ColliderDef c;
                if (!collider(cj, c, w)) return false;
                o.colliders.push_back(c);
            }
        }
        if (!turningBody(o, w)) return false;
        if (auto v = j.find("sound"); v != j.end()) {
            SoundDef s;
            if (!sound(*v, s, w)) return false;
            o.sound = s;
        }
        if (auto v = j.find("label"); v != j.end()) {
            LabelDef l;
            if (!label(*v, l, w)) return false;
            o.label = l;
        }
        if (auto v = j.find("image"); v != j.end()) {
            ImageDef img;
            if (!image(*v, img, w)) return false;
            o.image = img;
        }
        if (auto v = j.find("animator"); v != j.end()) {
            AnimatorDef a;
            if (!animator(*v, a, w)) return false;
            o.animator = std::move(a);
        }
        if (auto v = j.find("components"); v != j.end()) {
            if (!v->is_array()) return fail(w, "components: expected a list, got " + shown(*v));
            if (v->size() > limits::kComponentsPerObject) {
                return fail(w, "components: " + std::to_string(v->size()) + " components; an object carries at most " +
                                   std::to_string(limits::kComponentsPerObject));
            }
            for (const auto& cj : *v) {
                ComponentDef c;
                if (!component(cj, names, c, w)) return false;
                o.components.push_back(std::move(c));
            }
        }
        return true;
    }

    bool parent(const Json& v, const Names& names, std::size_t self, bool first, ObjectDef& o, const Where& w) {
        ObjectLink p;
        if (!objectLink(v, names, p, w, "parent")) return false;
        if (first && spawnedTree_) return fail(w, "parent: the first object of a template is the one spawned and has no parent");
        if (p.index >= static_cast<int>(self)) return fail(w, "parent: the parent must come before its children in the file");
        o.parent = p.index;
        return true;
    }

    bool button(const Json& v, const Names& names, const std::vector<ObjectDef>& objects, ButtonDef& b, const Where& w) {
        if (!part(v, "button", {"onClick", "interactable", "keys", "pressesKey", "pressedPicture"}, w)) return false;
        if (auto p = v.find("pressedPicture"); p != v.end() && !string(*p, b.pressedPicture, w, "button pressedPicture")) return false;
        if (auto p = v.find("interactable"); p != v.end() && !boolean(*p, b.interactable, w, "button interactable")) return false;
        if (auto p = v.find("keys"); p != v.end() && !keys(*p, b.keys, w)) return false;
        if (auto p = v.find("pressesKey"); p != v.end()) {
            b.pressesKey = p->is_string() ? keyFromName(p->get<std::string>()) : std::nullopt;
            if (!b.pressesKey) {
                return fail(w, "pressesKey: expected one key name (Down, Up, Left, Right, Space, Escape, Return, A-Z), got " +
                                   shown(*p));
            }
            // Its own key would press it a second time in the same frame.
            if (std::find(b.keys.begin(), b.keys.end(), *b.pressesKey) != b.keys.end()) {
                return fail(w, "pressesKey: the button presses " + shown(*p) +
                                   " and is pressed by it too; take it out of \"keys\"");
            }
        }
        if (auto p = v.find("onClick"); p != v.end()) {
            if (!p->is_array()) return fail(w, "button onClick: expected a list of \"Object/Component.action\", got " + shown(*p));
            for (const auto& bj : *p) {
                BindingDef bs;
                if (!binding(bj, names, objects, bs, w)) return false;
                b.onClick.push_back(bs);
            }
        }
        return true;
    }

    // --- template instances ---

    // The template named `name`, read first when it has not been yet.
    TemplateFile* require(const std::string& name, const Where& w) {
        auto it = files_.find(name);
        if (it == files_.end()) {
            fail(w, "template: no template named " + shown(Json(name)) + " in templates/");
            return nullptr;
        }
        TemplateFile& t = it->second;
        if (t.state == TemplateFile::State::Reading) {
            std::string chain;
            const auto from = std::find(reading_.begin(), reading_.end(), name);
            for (auto r = from; r != reading_.end(); ++r) chain += *r + " -> ";
            fail(w, "template: \"" + name + "\" instances itself (" + chain + name + ")");
            return nullptr;
        }
        if (t.state == TemplateFile::State::Declared) {
            if (reading_.size() >= limits::kInstanceDepth) {
                fail(w, "template: templates instance each other more than " + std::to_string(limits::kInstanceDepth) +
                            " levels deep");
                return nullptr;
            }
            define(name, t);
        }
        return t.state == TemplateFile::State::Done ? &t : nullptr;
    }

    bool instance(const Json& j, const Entry& e, const Names& names, bool first, TreeDef& out, Layout& layout,
                  const Where& file) {
        const TemplateFile& t = *e.templ;
        const TreeDef& from = *t.def;
        Where w = file;
        w.object = e.name;
        w.templ = from.name;
        if (!onlyKeys(j, {"name", "template", "skin", "tag", "active", "position", "parent", "rect", "fields"}, w)) return false;
        const std::size_t n = from.objects.size();
        for (std::size_t k = 0; k < n; ++k) {
            ObjectDef o = from.objects[k];
            scene::shiftLinks(o, static_cast<int>(e.base));
            out.objects[e.base + k] = std::move(o);
            layout.rects[e.base + k] = t.layout.rects[k];
            layout.instance[e.base + k] = e.name;
            layout.templ[e.base + k] = from.name;
        }
        ObjectDef& root = out.objects[e.base];
        root.name = e.name;
        root.parent = -1;
        if (auto v = j.find("tag"); v != j.end() && !string(*v, root.tag, w, "tag")) return false;
        if (auto v = j.find("active"); v != j.end() && !boolean(*v, root.active, w, "active")) return false;
        if (auto v = j.find("position"); v != j.end() && !position(*v, root.position, w)) return false;
        if (auto v = j.find("parent"); v != j.end() && !parent(*v, names, e.base, first, root, w)) return false;
        if (auto v = j.find("rect"); v != j.end()) {
            ScreenRect r;
            if (!rect(*v, r, w)) return false;
            layout.rects[e.base] = r;
        }
        if (auto v = j.find("skin"); v != j.end()) {
            std::string skin;
            if (!string(*v, skin, w, "skin")) return false;
            if (skin.empty()) return fail(w, "skin: expected a non-empty name");
            for (std::size_t k = 0; k < n; ++k) scene::applySkin(out.objects[e.base + k], skin);
        }
        if (auto v = j.find("fields"); v != j.end()) {
            if (!v->is_object()) {
                return fail(w, "fields: expected {\"component.field\": value, \"Child/component.field\": value}, got " + shown(*v));
            }
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (!fieldOverride(it.key(), it.value(), e, names, out, w)) return false;
            }
        }
        return true;
    }

    // "component.field" of the instance's first object, or "Child/component.field" of another.
    bool fieldOverride(const std::string& key, const Json& value, const Entry& e, const Names& names, TreeDef& out, Where w) {
        const TemplateFile& t = *e.templ;
        const std::string what = "fields: " + shown(Json(key));
        const auto slash = key.rfind('/');
        const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
        const std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        const auto dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            return fail(w, what + ": expected \"component.field\" or \"Child/component.field\"");
        }
        std::size_t target = e.base;
        if (!path.empty()) {
            auto at = t.byPath.find(path);
            if (at == t.byPath.end()) return fail(w, what + ": template \"" + t.def->name + "\" has no object named " + shown(Json(path)));
            target = e.base + at->second;
            w.object = e.name + "/" + path;
        }
        const std::string typeName = rest.substr(0, dot);
        const std::string fieldName = rest.substr(dot + 1);
        ObjectDef& o = out.objects[target];
        ComponentDef* c = nullptr;
        for (ComponentDef& candidate : o.components) {
            if (candidate.type->name != typeName) continue;
            if (c) return fail(w, what + ": the object carries several " + shown(Json(typeName)) + "; which one is meant is unclear");
            c = &candidate;
        }
        if (!c) return fail(w, what + ": the template's object carries no " + shown(Json(typeName)));
        w.part = "component " + shown(Json(typeName));
        const FieldDesc* f = designerField(*c->type, fieldName, w);
        if (!f) return false;
        FieldValue v;
        if (!fieldValue(*f, value, names, v, w)) return false;
        setValue(*c, *f, std::move(v));
        return true;
    }

    // --- trees ---

    bool tree(const Json& doc, const std::string& source, TreeDef& out, Layout& layout) {
        const Where file{source, "", "", ""};
        auto list = doc.find("objects");
        if (list == doc.end() || !list->is_array()) return fail(file, "expected \"objects\": [ ... ]");
        out.source = source;

        // First where every entry goes and by which names it is reached, so that links may
        // name objects further down the file.
        std::vector<Entry> entries(list->size());
        Names names;
        std::size_t total = 0;
        for (std::size_t n = 0; n < list->size(); ++n) {
            const Json& j = (*list)[n];
            const std::string at = "objects[" + std::to_string(n) + "]";
            if (!j.is_object()) return fail(file, at + ": expected an object, got " + shown(j));
            Entry& e = entries[n];
            e.base = total;
            auto name = j.find("name");
            if (name != j.end()) {
                if (!name->is_string() || !validName(name->get_ref<const std::string&>())) {
                    return fail(file, at + ": every object needs a non-empty \"name\" without \"/\", got " + shown(*name));
                }
                e.name = name->get<std::string>();
            }
            if (auto t = j.find("template"); t != j.end()) {
                Where w = file;
                w.object = e.name.empty() ? at : e.name;
                if (!t->is_string()) return fail(w, "template: expected the name of a template, got " + shown(*t));
                e.templ = require(t->get<std::string>(), w);
                if (!e.templ) return false;
                if (e.name.empty()) e.name = e.templ->def->objects[0].name;
                total += e.templ->def->objects.size();
            } else {
                if (e.name.empty()) return fail(file, at + ": every object needs a non-empty \"name\"");
                total += 1;
            }
            if (total > limits::kObjectsPerTree) {
                return fail(file, "more than " + std::to_string(limits::kObjectsPerTree) +
                                      " objects, counting every object that instances bring");
            }
        }
        out.objects.assign(total, ObjectDef{});
        layout.paths.assign(total, std::string());
        layout.rects.assign(total, std::nullopt);
        layout.instance.assign(total, std::string());
        layout.templ.assign(total, std::string());
        for (const Entry& e : entries) {
            layout.paths[e.base] = e.name;
            out.objects[e.base].name = e.name;
            names.add(e.name, static_cast<int>(e.base));
            if (!e.templ) continue;
            for (std::size_t k = 1; k < e.templ->layout.paths.size(); ++k) {
                layout.paths[e.base + k] = e.name + "/" + e.templ->layout.paths[k];
                names.add(layout.paths[e.base + k], static_cast<int>(e.base + k));
            }
        }

        for (std::size_t n = 0; n < entries.size(); ++n) {
            const Json& j = (*list)[n];
            const Entry& e = entries[n];
            const bool ok = e.templ ? instance(j, e, names, n == 0, out, layout, file)
                                    : object(j, names, e.base, n == 0, out.objects, layout, file);
            if (!ok) return false;
        }
        // Buttons bind to components of any object of the tree, so they are read last.
        for (std::size_t n = 0; n < entries.size(); ++n) {
            const Entry& e = entries[n];
            if (e.templ) continue;
            auto v = (*list)[n].find("button");
            if (v == (*list)[n].end()) continue;
            Where w = file;
            w.object = e.name;
            ButtonDef b;
            if (!button(*v, names, out.objects, b, w)) return false;
            out.objects[e.base].button = std::move(b);
        }

        if (auto bad = scene::placeRects(out.objects, layout.rects, limits::kRectPosition)) {
            return fail(at(file, layout, *bad), "rect: placed beyond " + scene::boundText(limits::kRectPosition) +
                                                    " pixels from the screen's corner, counting the rects above it");
        }
        if (auto bad = scene::bodyOutOfBounds(out.objects, limits::kPosition)) {
            return fail(at(file, layout, *bad), "position: the body lies beyond " + scene::boundText(limits::kPosition) +
                                                    " units from the world's origin, counting the positions above it");
        }
        return componentChecks(out, layout, file);
    }

    // The components' own rules for data that must not be built, on the tree as it will be
    // built (instances expanded, overrides applied).
    bool componentChecks(const TreeDef& tree, const Layout& layout, const Where& file) {
        class NoLinks final : public LinkResolver {
        public:
            Object object(const ObjectLink&) const override { return {}; }
        } noLinks;
        for (std::size_t n = 0; n < tree.objects.size(); ++n) {
            const ObjectDef& o = tree.objects[n];
            ObjectShape shape;
            shape.hasBody = o.body.has_value() || !o.colliders.empty();
            shape.hasAnimator = o.animator.has_value();
            if (o.animator) shape.animatorFlags = o.animator->flags;
            for (const ComponentDef& c : o.components) {
                if (c.type->checks.empty()) continue;
                const std::unique_ptr<Component> probe = c.type->create();
                for (const auto& [fieldIndex, value] : c.values) c.type->fields[fieldIndex].apply(*probe, value, noLinks);
                for (const ComponentCheck& check : c.type->checks) {
                    const std::string problem = check(*probe, shape);
                    if (problem.empty()) continue;
                    Where w = at(file, layout, n);
                    w.part = "component \"" + c.type->name + "\"";
                    return fail(w, problem);
                }
            }
        }
        return true;
    }

    // The place of object `n` of a tree, for messages.
    static Where at(const Where& file, const Layout& layout, std::size_t n) {
        Where w = file;
        w.object = layout.paths[n];
        w.templ = layout.templ[n];
        return w;
    }

    bool templateFile(const DataText& in, TreeDef& out, Layout& layout) {
        Json doc;
        if (!parse(in, doc)) return false;
        const Where file{in.source, "", "", ""};
        if (!onlyKeys(doc, {"objects"}, file)) return false;
        const bool outer = spawnedTree_;
        spawnedTree_ = true;
        const bool read = tree(doc, in.source, out, layout);
        spawnedTree_ = outer;
        if (!read) return false;
        if (out.objects.empty()) return fail(file, "a template needs at least one object");
        for (std::size_t n = 1; n < out.objects.size(); ++n) {
            if (out.objects[n].parent < 0) {
                return fail(at(file, layout, n),
                            "every other object of a template must have a parent (the template is spawned as one tree)");
            }
        }
        return true;
    }

    bool sceneFile(const DataText& in) {
        Json doc;
        if (!parse(in, doc)) return false;
        const Where file{in.source, "", "", ""};
        if (!onlyKeys(doc, {"scene", "name", "gravity", "objects"}, file)) return false;
        SceneDef scene;
        auto idx = doc.find("scene");
        if (idx == doc.end()) return fail(file, "expected \"scene\": the scene index");
        if (!integer(*idx, scene.index, file, "scene")) return false;
        if (scene.index < 0) return fail(file, "scene: the index must not be negative");
        if (auto n = doc.find("name"); n != doc.end() && !string(*n, scene.tree.name, file, "name")) return false;
        if (auto g = doc.find("gravity"); g != doc.end() && !pointWithin(*g, scene.gravity, limits::kGravity, file, "gravity")) {
            return false;
        }
        if (const SceneDef* other = catalog_.scene(scene.index)) {
            return fail(file, "scene " + std::to_string(scene.index) + " is also defined by " + other->tree.source);
        }
        Layout layout;
        if (!tree(doc, in.source, scene.tree, layout)) return false;
        for (std::size_t n = 0; n < scene.tree.objects.size(); ++n) {
            if (auto pic = scene::pictureNeedingSkin(scene.tree.objects[n])) {
                return fail(at(file, layout, n), *pic + " needs a skin: give the instance a \"skin\"");
            }
        }
        catalog_.scenes.emplace(scene.index, std::move(scene));
        return true;
    }

    bool declareTemplate(const DataText& in) {
        const std::string name = std::filesystem::path(in.source).stem().string();
        if (catalog_.findTemplate(name)) return fail({in.source, "", "", ""}, "a template named \"" + name + "\" exists twice");
        auto t = std::make_unique<TreeDef>();
        t->name = name;
        TemplateFile& f = files_[name];
        f.text = &in;
        f.def = t.get();
        catalog_.templates.emplace(name, std::move(t));
        return true;
    }

    void define(const std::string& name, TemplateFile& t) {
        t.state = TemplateFile::State::Reading;
        reading_.push_back(name);
        const bool ok = templateFile(*t.text, *t.def, t.layout);
        reading_.pop_back();
        t.state = ok ? TemplateFile::State::Done : TemplateFile::State::Failed;
        if (!ok) return;
        for (std::size_t k = 1; k < t.layout.paths.size(); ++k) t.byPath.emplace(t.layout.paths[k], k);
        for (std::size_t k = 0; k < t.def->objects.size() && t.needsSkin.empty(); ++k) {
            if (auto pic = scene::pictureNeedingSkin(t.def->objects[k])) t.needsSkin = *pic + " of object \"" + t.layout.paths[k] + "\"";
        }
    }

    bool defineAll() {
        for (auto& [name, t] : files_) {
            if (t.state == TemplateFile::State::Declared) define(name, t);
            if (failed()) return false;
        }
        return true;
    }

    // A template that is spawned as it is must not wait for a skin.
    bool spawnedTemplatesHaveSkins() {
        for (const auto& [def, w] : spawned_) {
            const TemplateFile& t = files_.at(def->name);
            if (!t.needsSkin.empty()) {
                return fail(w, "template \"" + def->name + "\" is spawned as it is, but its " + t.needsSkin +
                                   " needs a skin; spawn a template that instances it with a \"skin\"");
            }
        }
        return true;
    }

private:
    struct SpawnSite {
        const TreeDef* def;
        Where where;
    };

    const ComponentRegistry& registry_;
    Catalog& catalog_;
    std::map<std::string, TemplateFile, std::less<>> files_;
    std::vector<std::string> reading_;  // templates being read, outermost first
    std::vector<SpawnSite> spawned_;
    bool spawnedTree_ = false;  // reading a template
};

bool listJson(const std::filesystem::path& dir, const std::filesystem::path& shownAs, std::vector<DataText>& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return true;  // a folder may be absent
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        error = dir.string() + ": cannot list the folder: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        DataText t;
        t.source = (shownAs / f.filename()).string();
        if (!readTextFile(f, t.text)) {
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
    for (const auto& t : templates) {
        if (!reader.declareTemplate(t)) return {false, reader.error()};
    }
    if (!reader.defineAll()) return {false, reader.error()};
    for (const auto& s : scenes) {
        if (!reader.sceneFile(s)) return {false, reader.error()};
    }
    if (!reader.spawnedTemplatesHaveSkins()) return {false, reader.error()};
    return {};
}

LoadReport loadCatalog(const std::filesystem::path& dataDir, const ComponentRegistry& registry, Catalog& catalog) {
    std::vector<DataText> scenes;
    std::vector<DataText> templates;
    std::string error;
    if (!listJson(dataDir / "scenes", "scenes", scenes, error) || !listJson(dataDir / "templates", "templates", templates, error)) {
        return {false, error};
    }
    for (auto& s : scenes) s.source = (dataDir / s.source).string();
    for (auto& t : templates) t.source = (dataDir / t.source).string();
    if (scenes.empty()) return {false, (dataDir / "scenes").string() + ": no scene files found (is --data right?)"};
    return loadCatalogFromText(scenes, templates, registry, catalog);
}

}  // namespace wr
