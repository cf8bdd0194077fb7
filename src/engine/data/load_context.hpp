#pragma once
// What every reader of one catalog load shares: the first error (the Values base), the
// registry and catalog the data is checked against, and what a later check needs to know of
// what was read. Internal to the scene loader.

#include <vector>

#include "engine/data/scene_def.hpp"
#include "engine/data/scene_values.hpp"

namespace wr {
class ComponentRegistry;
}

namespace wr::scene {

// A template link as read, and where, for the check that it can be spawned as it is.
struct SpawnSite {
    const TreeDef* def;
    Where where;
};

struct LoadContext : Values {
    LoadContext(const ComponentRegistry& r, Catalog& c) : registry(r), catalog(c) {}

    const ComponentRegistry& registry;
    Catalog& catalog;
    // Reading a template: its links may reach the scene it is spawned into, and its first
    // object is the one spawned.
    bool inTemplate = false;
    std::vector<SpawnSite> spawned;  // every template link read, in order
};

}  // namespace wr::scene
