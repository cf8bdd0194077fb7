#pragma once
// The tree walk: reads the "objects" list of a scene or template file into a tree, instancing
// templates (each read from its file when first instanced), and checks the tree as it will be
// built. Holds the templates of one load.

#include <map>
#include <string>
#include <vector>

#include "engine/data/load_context.hpp"
#include "engine/data/scene_loader.hpp"
#include "engine/data/tree_layout.hpp"

namespace wr::scene {

class TreeReader {
public:
    explicit TreeReader(LoadContext& load) : load_(load) {}

    // Adds the template of file `in`, named after the file, to the catalog; it is read when
    // first instanced or by `defineAll`. `in` must outlive the reader.
    bool declareTemplate(const DataText& in);
    // Reads every declared template that no instance has read yet.
    bool defineAll();

    // The "objects" list of `doc`, a file's top object, into `out`.
    bool tree(const Json& doc, const std::string& source, TreeDef& out, Layout& layout);

    // A template that is spawned as it is (a template link) must not wait for a skin.
    bool spawnedTemplatesHaveSkins();

private:
    bool templateFile(const DataText& in, TreeDef& out, Layout& layout);
    // The template named `name`, read first when it has not been yet; null once an error is recorded.
    const TemplateFile* require(const std::string& name, const Where& w);
    void define(const std::string& name, TemplateFile& t);
    // The components' own rules for data that must not be built.
    bool componentChecks(const TreeDef& tree, const Layout& layout, const Where& file);

    LoadContext& load_;
    std::map<std::string, TemplateFile, std::less<>> files_;
    std::vector<std::string> reading_;  // templates being read, outermost first
};

}  // namespace wr::scene
