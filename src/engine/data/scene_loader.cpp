/*
 * Loads a data folder into a catalog in two stages: the JSON files are first read into memory as
 * text, then that text is fingerprinted and parsed. The second stage can be called alone with text
 * from elsewhere. One LoadContext and one TreeReader serve all files of a load, so what the
 * templates leave there is at hand for the scenes. The first error ends the load and goes into the
 * report; the catalog may then be partly filled.
 */
#include "engine/data/scene_loader.hpp"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "engine/base/fingerprint.hpp"
#include "engine/base/text_file.hpp"
#include "engine/data/data_document.hpp"
#include "engine/data/key_table.hpp"
#include "engine/data/load_context.hpp"
#include "engine/data/scene_instance.hpp"
#include "engine/data/scene_limits.hpp"
#include "engine/data/tree_reader.hpp"

namespace wr {

namespace {

using scene::Json;
using scene::Where;

// The header of a scene file, read against the scene it defines.
struct SceneSite {
    scene::LoadContext& load;
    SceneDef& scene;
    const Where& file;
};

bool sceneIndex(SceneSite& s, const Json& v) {
    if (!s.load.integer(v, s.scene.index, s.file, "scene")) return false;
    if (s.scene.index < 0) return s.load.fail(s.file, "scene: the index must not be negative");
    return true;
}

bool sceneName(SceneSite& s, const Json& v) { return s.load.string(v, s.scene.tree.name, s.file, "name"); }

bool sceneGravity(SceneSite& s, const Json& v) {
    return s.load.pointWithin(v, s.scene.gravity, limits::kGravity, s.file, "gravity");
}

// "objects" is listed without a reader so that the key check accepts it.
constexpr auto kSceneFileKeys = std::to_array<scene::KeyRule<SceneSite>>({
    {"scene", sceneIndex},
    {"name", sceneName},
    {"gravity", sceneGravity},
    {"objects"},  // read by the tree walk, once the header is read and the index is known to be free
});

// A scene file: its index, name and gravity, then its tree; added to the catalog once it reads.
bool sceneFile(scene::LoadContext& load, scene::TreeReader& trees, const DataText& in) {
    Json doc;
    if (!scene::readDocument(load, in, doc)) return false;
    const Where file{in.source, "", "", ""};
    if (!scene::onlyTableKeys(load, kSceneFileKeys, doc, file)) return false;
    // Without this check a file lacking the key would keep the default index 0 and pass for scene
    // 0.
    if (!doc.contains("scene")) return load.fail(file, "expected \"scene\": the scene index");
    SceneDef scene;
    SceneSite site{load, scene, file};
    if (!scene::readTableKeys(kSceneFileKeys, site, doc)) return false;
    // Done before the tree is read, so a duplicate index is reported without walking its objects.
    if (const SceneDef* other = load.catalog.scene(scene.index)) {
        return load.fail(file, "scene " + std::to_string(scene.index) + " is also defined by " + other->tree.source);
    }
    scene::Layout layout;
    if (!trees.tree(doc, in.source, scene.tree, layout)) return false;
    // No later step here puts a skin into a scene's own objects, so a mark still present now would
    // stay in the picture name.
    for (std::size_t n = 0; n < scene.tree.objects.size(); ++n) {
        if (auto pic = scene::pictureNeedingSkin(scene.tree.objects[n])) {
            return load.fail(scene::whereIn(file, layout, n), *pic + " needs a skin: give the instance a \"skin\"");
        }
    }
    // emplace would keep an existing entry, but the index was found free above. Adding the scene
    // last means that a file which fails leaves no entry behind.
    load.catalog.scenes.emplace(scene.index, std::move(scene));
    return true;
}

bool listJson(const std::filesystem::path& dir, const std::filesystem::path& shownAs, std::vector<DataText>& out,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return true;  // a folder may be absent
    std::vector<std::filesystem::path> files;
    // The error_code overloads report through `ec` instead of throwing, so a failed step ends the
    // loop and is handled below it. The extension must match exactly: "a.JSON" is passed over.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        error = dir.string() + ": cannot list the folder: " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting gives a fixed order, on which both the fingerprint
    // and the choice of the first error reported depend.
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

// Templates first, all of them, so that a scene instancing or spawning one finds it read;
// last the check that needs every template link of every file.
LoadReport loadCatalogFromText(const std::vector<DataText>& scenes, const std::vector<DataText>& templates,
                               const ComponentRegistry& registry, Catalog& catalog) {
    Fingerprint fingerprint;
    for (const auto* files : {&templates, &scenes}) {
        // The group name goes in as well, so moving a file from one folder to the other changes
        // what is fingerprinted.
        fingerprint.add(files == &templates ? "templates" : "scenes");
        for (const DataText& t : *files) {
            // Only the file name counts: "a/scenes/1.json" and "b/scenes/1.json" both add
            // "1.json", so the place of the data folder has no effect.
            fingerprint.add(std::filesystem::path(t.source).filename().string());
            fingerprint.add(t.text);
        }
    }
    catalog.fingerprint = fingerprint.value();
    scene::LoadContext load(registry, catalog);
    scene::TreeReader trees(load);
    // Every template is declared before defineAll runs, so the definitions are not read while some
    // template files are still unseen.
    for (const auto& t : templates) {
        if (!trees.declareTemplate(t)) return {false, load.error()};
    }
    if (!trees.defineAll()) return {false, load.error()};
    for (const auto& s : scenes) {
        if (!sceneFile(load, trees, s)) return {false, load.error()};
    }
    if (!trees.spawnedTemplatesHaveSkins()) return {false, load.error()};
    return {};
}

LoadReport loadCatalog(const std::filesystem::path& dataDir, const ComponentRegistry& registry, Catalog& catalog) {
    std::vector<DataText> scenes;
    std::vector<DataText> templates;
    std::string error;
    if (!listJson(dataDir / "scenes", "scenes", scenes, error) ||
        !listJson(dataDir / "templates", "templates", templates, error)) {
        return {false, error};
    }
    // Puts the data folder in front for later messages: with "data", the source "scenes/1.json"
    // becomes "data/scenes/1.json".
    for (auto& s : scenes) s.source = (dataDir / s.source).string();
    for (auto& t : templates) t.source = (dataDir / t.source).string();
    // A missing scenes folder also ends up here, because listJson treats it as an empty one.
    // Having no templates is accepted.
    if (scenes.empty()) return {false, (dataDir / "scenes").string() + ": no scene files found (is --data right?)"};
    return loadCatalogFromText(scenes, templates, registry, catalog);
}

}  // namespace wr
