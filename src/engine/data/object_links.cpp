/*
 * Turns a JSON value into a link to an object or to a template. An object link resolves to a
 * position through the tree's names or, in a template, may keep the name of a scene object as
 * text; null clears either kind. A value that fits no form is refused with a message that starts
 * with the caller's words for the field. Template links are also recorded for a later check.
 */
#include "engine/data/object_links.hpp"

#include <utility>

namespace wr::scene {

bool validName(const std::string& s) { return !s.empty() && s.find('/') == std::string::npos; }

bool readObjectLink(LoadContext& load, const Json& v, const Names& names, ObjectLink& out, const Where& w,
                    const std::string& what) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    // Exactly one key is asked for, so an object with anything beside "sceneObject" falls through
    // to the general message below.
    if (v.is_object() && v.size() == 1 && v.contains("sceneObject")) {
        const Json& name = v["sceneObject"];
        if (!load.inTemplate) {
            return load.fail(w, what +
                                    ": {\"sceneObject\": ...} links a template to the scene it is spawned into; "
                                    "in a scene, give the object's name");
        }
        if (!name.is_string() || !validName(name.get_ref<const std::string&>())) {
            return load.fail(w,
                             what + ": sceneObject: expected the name of an object of the scene, got " + shown(name));
        }
        out = {};
        out.sceneObject = name.get<std::string>();
        return true;
    }
    if (!v.is_string()) {
        return load.fail(w, what +
                                ": expected the name of an object of this file, {\"sceneObject\": \"Name\"} in a "
                                "template, or null, got " +
                                shown(v));
    }
    const auto& name = v.get_ref<const std::string&>();
    // Tested before the index, which keeps the first object of a repeated name and would quietly
    // resolve to it.
    if (names.repeated.count(name)) {
        return load.fail(w, what + ": the name " + shown(v) +
                                " is used by several objects; links need a unique name (reach an object of an "
                                "instance as \"Instance/Name\")");
    }
    auto it = names.index.find(name);
    if (it == names.index.end()) return load.fail(w, what + ": no object named " + shown(v) + " in this file");
    out = ObjectLink{it->second, {}};
    return true;
}

bool readTemplateLink(LoadContext& load, const Json& v, TemplateLink& out, const Where& w, const std::string& what) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (!v.is_string()) return load.fail(w, what + ": expected the name of a template, or null, got " + shown(v));
    std::string name;
    if (!load.assetName(v, name, w, what, "templates")) return false;
    const TreeDef* t = load.catalog.findTemplate(v.get_ref<const std::string&>());
    if (!t) return load.fail(w, what + ": no template named " + shown(v) + " in templates/");
    out = {t};
    // The record gets its own copy of the place, with the field added: the part "component X" and
    // the field "shot" give "component X: shot".
    Where at = w;
    at.part += (at.part.empty() ? "" : ": ") + what;
    load.spawned.push_back({t, std::move(at)});
    return true;
}

}  // namespace wr::scene
