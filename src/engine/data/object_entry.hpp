#pragma once
// Readers of one entry of a tree's "objects" list: a plain object, or an instance of a
// template with what it changes. Each is driven by a table of the keys it takes.

#include <cstddef>
#include <vector>

#include "engine/data/load_context.hpp"
#include "engine/data/object_links.hpp"
#include "engine/data/tree_layout.hpp"

namespace wr::scene {

// Entry `j` into `objects[self]`, which already holds the name; `first` for a file's first
// entry. The tree walk reads the entry's "button" once every entry is read.
bool readObject(LoadContext& load, const Json& j, const Names& names, std::size_t self, bool first,
                std::vector<ObjectDef>& objects, Layout& layout, const Where& file);

// Instance entry `j`: copies the template's objects to `e.base` onward and applies what the
// entry changes.
bool readInstance(LoadContext& load, const Json& j, const Entry& e, const Names& names, bool first, TreeDef& out,
                  Layout& layout, const Where& file);

}  // namespace wr::scene
