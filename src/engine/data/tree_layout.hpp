#pragma once
// What the tree walk keeps beside the objects of a tree while it reads one: how each object
// is named and where it came from, and for a template, its state in the load.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/scene_def.hpp"
#include "engine/data/scene_loader.hpp"
#include "engine/data/scene_values.hpp"

namespace wr::scene {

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
    std::string needsSkin;                                   // the first picture still waiting for a skin, for messages
};

// One entry of a file's "objects" list: a plain object, or an instance taking several places.
struct Entry {
    std::size_t base = 0;
    const TemplateFile* templ = nullptr;
    std::string name;
};

// The place of object `n` of a tree, for messages.
inline Where whereIn(const Where& file, const Layout& layout, std::size_t n) {
    Where w = file;
    w.object = layout.paths[n];
    w.templ = layout.templ[n];
    return w;
}

}  // namespace wr::scene
