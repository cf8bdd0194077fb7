/*
 * Fills the objects of one tree from the entries of its list: a plain object directly, an instance
 * as a copy of a template's objects with changes on top. Both readers build a site that says which
 * object is being set and what it is read against, refuse unknown keys, and let readTableKeys run
 * the handlers. Handlers of a plain object's keys also serve an instance's first object, through
 * onRoot. The caller must have made room in the object list and the layout before either reader
 * runs.
 */
#include "engine/data/object_entry.hpp"

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/data/key_table.hpp"
#include "engine/data/object_parts.hpp"
#include "engine/data/scene_components.hpp"
#include "engine/data/scene_instance.hpp"
#include "engine/runtime/registry.hpp"

namespace wr::scene {

namespace {

// The object an entry sets, and what its keys are read against.
struct ObjectSite {
    LoadContext& load;
    const Names& names;
    std::vector<ObjectDef>& objects;
    std::size_t self;  // the object's position in its tree
    bool first;        // the file's first entry
    Layout& layout;
    Where where;

    ObjectDef& object() const { return objects[self]; }
};

// An instance entry: the keys it shares with a plain object set the instance's first object.
struct InstanceSite {
    ObjectSite root;
    const Entry& entry;
};

// --- keys of a plain object (and of an instance's first object) ---

bool tag(ObjectSite& s, const Json& v) { return s.load.string(v, s.object().tag, s.where, "tag"); }

bool active(ObjectSite& s, const Json& v) { return s.load.boolean(v, s.object().active, s.where, "active"); }

bool position(ObjectSite& s, const Json& v) { return s.load.position(v, s.object().position, s.where); }

bool hint(ObjectSite& s, const Json& v) {
    // Anything but a string becomes an empty text here, which matches no choice and so ends in the
    // same message as a misspelt word.
    const std::string h = v.is_string() ? v.get<std::string>() : "";
    if (h == "keys") s.object().hint = Hint::Keys;
    else if (h == "touch") s.object().hint = Hint::Touch;
    else return s.load.fail(s.where, "hint: expected \"keys\" or \"touch\", got " + shown(v));
    return true;
}

bool mark(ObjectSite& s, const Json& v) {
    const std::string m = v.is_string() ? v.get<std::string>() : "";
    if (m == "hazard") s.object().mark = Mark::Hazard;
    else if (m == "pickup") s.object().mark = Mark::Pickup;
    else return s.load.fail(s.where, "mark: expected \"hazard\" or \"pickup\", got " + shown(v));
    return true;
}

bool parent(ObjectSite& s, const Json& v) {
    ObjectLink p;
    if (!readObjectLink(s.load, v, s.names, p, s.where, "parent")) return false;
    if (s.first && s.load.inTemplate) {
        return s.load.fail(s.where, "parent: the first object of a template is the one spawned and has no parent");
    }
    // Parents must stand earlier in the tree, which rules out cycles: the object at position 3 may
    // name 0, 1 or 2, but not itself or 4. For an instance the position is that of its first
    // object, so it cannot hang from its own children.
    if (p.index >= static_cast<int>(s.self))
        return s.load.fail(s.where, "parent: the parent must come before its children in the file");
    s.object().parent = p.index;
    return true;
}

// Kept as written: rects are placed once the whole tree is read.
bool rect(ObjectSite& s, const Json& v) {
    ScreenRect r;
    if (!s.load.rect(v, r, s.where)) return false;
    // For an instance this replaces the rect copied from the template; without the key the copied
    // one stays.
    s.layout.rects[s.self] = r;
    return true;
}

// A part the object holds at most one of, kept once it reads.
template <auto Slot, auto Read>
bool part(ObjectSite& s, const Json& v) {
    typename std::remove_reference_t<decltype(s.object().*Slot)>::value_type p{};
    if (!Read(s.load, v, p, s.where)) return false;
    s.object().*Slot = std::move(p);
    return true;
}

bool colliders(ObjectSite& s, const Json& v) { return readColliders(s.load, v, s.object(), s.where); }

bool components(ObjectSite& s, const Json& v) {
    return readComponents(s.load, v, s.names, s.object().components, s.where);
}

// Every rule here is in the middle pass, so this table's order is the order of reading, whatever
// order the entry uses. A key without a handler is accepted but skipped.
constexpr auto kObjectKeys = std::to_array<KeyRule<ObjectSite>>({
    {"name"},  // read by the tree walk, before every entry
    {"tag", tag},
    {"active", active},
    {"hint", hint},
    {"mark", mark},
    {"position", position},
    {"parent", parent},
    {"rect", rect},
    {"camera", part<&ObjectDef::camera, readCamera>},
    {"sprite", part<&ObjectDef::sprite, readSprite>},
    {"body", part<&ObjectDef::body, readBody>},
    {"colliders", colliders},  // after the body, which they are checked against
    {"sound", part<&ObjectDef::sound, readSound>},
    {"label", part<&ObjectDef::label, readLabel>},
    {"image", part<&ObjectDef::image, readImage>},
    {"button"},  // read by the tree walk after every entry: it binds to components of any object
    {"animator", part<&ObjectDef::animator, readAnimator>},
    {"components", components},
});

// --- keys of an instance ---

template <auto Read>
bool onRoot(InstanceSite& s, const Json& v) {
    return Read(s.root, v);
}

bool skin(InstanceSite& s, const Json& v) {
    std::string name;
    if (!s.root.load.string(v, name, s.root.where, "skin")) return false;
    if (name.empty()) return s.root.load.fail(s.root.where, "skin: expected a non-empty name");
    // The skin goes to each object the instance copied: a template of 3 objects at base 5 covers
    // 5, 6 and 7.
    const std::size_t n = s.entry.templ->def->objects.size();
    for (std::size_t k = 0; k < n; ++k) applySkin(s.root.objects[s.entry.base + k], name);
    return true;
}

// "component.field" of the instance's first object, or "Child/component.field" of another.
bool fieldOverride(InstanceSite& s, const std::string& key, const Json& value) {
    LoadContext& load = s.root.load;
    const Entry& e = s.entry;
    const TemplateFile& t = *e.templ;
    Where w = s.root.where;
    const std::string what = "fields: " + shown(Json(key));
    // The last slash splits the key, since a path may itself contain slashes, and the first dot
    // splits what follows: "Door/Lock/timer.delay" gives the path "Door/Lock", the type "timer"
    // and the field "delay".
    const auto slash = key.rfind('/');
    const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    const std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
    const auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        return load.fail(w, what + ": expected \"component.field\" or \"Child/component.field\"");
    }
    std::size_t target = e.base;
    if (!path.empty()) {
        auto at = t.byPath.find(path);
        if (at == t.byPath.end()) {
            return load.fail(w, what + ": template \"" + t.def->name + "\" has no object named " + shown(Json(path)));
        }
        // Paths are numbered from the template's first object: index 2 in an instance at base 5 is
        // object 7 of this tree.
        target = e.base + at->second;
        w.object = e.name + "/" + path;
    }
    const std::string typeName = rest.substr(0, dot);
    const std::string fieldName = rest.substr(dot + 1);
    ObjectDef& o = s.root.objects[target];
    ComponentDef* c = nullptr;
    // The search goes on after a match, because a second component of the same type would make the
    // key ambiguous.
    for (ComponentDef& candidate : o.components) {
        if (candidate.type->name != typeName) continue;
        if (c)
            return load.fail(
                w, what + ": the object carries several " + shown(Json(typeName)) + "; which one is meant is unclear");
        c = &candidate;
    }
    if (!c) return load.fail(w, what + ": the template's object carries no " + shown(Json(typeName)));
    // From here messages also name the component; w is a copy, so the instance's own place stays
    // as it was for the next key.
    w.part = "component " + shown(Json(typeName));
    const FieldDesc* f = designerField(load, *c->type, fieldName, w);
    if (!f) return false;
    FieldValue v;
    // Links in the value are looked up among the names of the tree being read and so are already
    // positions in it; the copy's links were shifted earlier, and this one must not be.
    if (!readFieldValue(load, *f, value, s.root.names, v, w)) return false;
    setFieldValue(*c, *f, std::move(v));
    return true;
}

bool fields(InstanceSite& s, const Json& v) {
    if (!v.is_object()) {
        return s.root.load.fail(
            s.root.where,
            "fields: expected {\"component.field\": value, \"Child/component.field\": value}, got " + shown(v));
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!fieldOverride(s, it.key(), it.value())) return false;
    }
    return true;
}

// The skin and the field overrides come after the keys of the first object, so that of two
// faults the one in those keys is reported.
constexpr auto kInstanceKeys = std::to_array<KeyRule<InstanceSite>>({
    {"name"},      // read by the tree walk, before every entry
    {"template"},  //   likewise
    {"skin", skin, kLate},
    {"tag", onRoot<tag>},
    {"active", onRoot<active>},
    {"position", onRoot<position>},
    {"parent", onRoot<parent>},
    {"rect", onRoot<rect>},
    {"fields", fields, kLate},
});

}  // namespace

bool readObject(LoadContext& load, const Json& j, const Names& names, std::size_t self, bool first,
                std::vector<ObjectDef>& objects, Layout& layout, const Where& file) {
    ObjectSite site{load, names, objects, self, first, layout, file};
    site.where.object = objects[self].name;
    return onlyTableKeys(load, kObjectKeys, j, site.where) && readTableKeys(kObjectKeys, site, j);
}

bool readInstance(LoadContext& load, const Json& j, const Entry& e, const Names& names, bool first, TreeDef& out,
                  Layout& layout, const Where& file) {
    const TemplateFile& t = *e.templ;
    const TreeDef& from = *t.def;
    InstanceSite site{{load, names, out.objects, e.base, first, layout, file}, e};
    site.root.where.object = e.name;
    site.root.where.templ = from.name;
    // Checked before the copy, so an entry with an unknown key leaves the tree untouched.
    if (!onlyTableKeys(load, kInstanceKeys, j, site.root.where)) return false;
    for (std::size_t k = 0; k < from.objects.size(); ++k) {
        ObjectDef o = from.objects[k];
        // Links in a template count from its own first object; adding the base makes them point
        // into this tree, so with base 5 a link to 1 becomes 6.
        shiftLinks(o, static_cast<int>(e.base));
        out.objects[e.base + k] = std::move(o);
        layout.rects[e.base + k] = t.layout.rects[k];
        layout.instance[e.base + k] = e.name;
        layout.templ[e.base + k] = from.name;
    }
    ObjectDef& root = out.objects[e.base];
    // The first object takes the instance's name and drops whatever parent the copy brought. This
    // has to happen before the keys are read, or a "parent" in the entry would be undone.
    root.name = e.name;
    root.parent = -1;
    return readTableKeys(kInstanceKeys, site, j);
}

}  // namespace wr::scene
