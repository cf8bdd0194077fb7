#pragma once
// Reads scene and template files and checks them against the component registry.
//
// A data folder holds `scenes/*.json` (each names its scene index) and `templates/*.json`
// (a template is named after its file). Everything is read and checked before anything runs:
// bad data is reported with the file, the object, the field and what was expected, and no
// scene of a folder with bad data ever starts.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/scene_def.hpp"

namespace wr {

class ComponentRegistry;

struct LoadReport {
    bool ok = true;
    std::string error;  // one line: "FILE: object "NAME": component "TYPE": field "F": expected ..."
};

// Reads every scene and template under `dataDir` into `catalog`.
LoadReport loadCatalog(const std::filesystem::path& dataDir, const ComponentRegistry& registry, Catalog& catalog);

// The same for texts already in memory (tests, tools): `templates` are added first.
struct DataText {
    std::string source;  // file name used in messages (for a template: its name is the stem)
    std::string text;
};
LoadReport loadCatalogFromText(const std::vector<DataText>& scenes, const std::vector<DataText>& templates,
                               const ComponentRegistry& registry, Catalog& catalog);

}  // namespace wr
