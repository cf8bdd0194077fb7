#pragma once
// Links in scene data: to another object of the same file (by name, or "Instance/Name" for an
// object an instance brought), to the scene a template is spawned into, and to a template.

#include <map>
#include <set>
#include <string>

#include "engine/data/load_context.hpp"

namespace wr::scene {

// Names of the objects of one tree, to resolve links.
struct Names {
    std::map<std::string, int, std::less<>> index;
    std::set<std::string, std::less<>> repeated;

    void add(const std::string& path, int at) {
        if (!index.emplace(path, at).second) repeated.insert(path);
    }
};

// A name an object may have: not empty, and without the "/" that reaches into instances.
bool validName(const std::string& s);

// A link to an object: a name of `names`, {"sceneObject": "Name"} in a template, or null.
bool readObjectLink(LoadContext& load, const Json& v, const Names& names, ObjectLink& out, const Where& w,
                    const std::string& what);

// A link to a template of the catalog, or null; recorded in `load.spawned`.
bool readTemplateLink(LoadContext& load, const Json& v, TemplateLink& out, const Where& w, const std::string& what);

}  // namespace wr::scene
