// Names of pictures, sound clips and templates stay plain names inside their folders: a front
// end joins a picture name to the art folder and a clip name to the sounds folder, so scene data
// that names "../../etc/passwd" or "/tmp/x" must not load, wherever such a name can stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/asset_name.hpp"
#include "engine/data/scene_loader.hpp"
#include "engine/runtime/registry.hpp"
#include "support/test_components.hpp"

namespace wr {
namespace {

TEST(AssetName, PlainNamesAndSubFoldersPassAndNothingThatLeavesTheFolderDoes) {
    for (const char* good : {"heart", "button-play", "effects/pow", "a/b/c", "cat1-run2", "..x", "x..", "a.b"}) {
        EXPECT_TRUE(scene::plainAssetName(good)) << good;
    }
    const std::string withNul("a\0b", 3);
    for (const std::string& bad :
         {std::string(""), std::string(".."), std::string("."), std::string("../x"), std::string("a/../../x"),
          std::string("a/.."), std::string("./x"), std::string("/etc/passwd"), std::string("a//b"), std::string("a/"),
          std::string("a\\b"), std::string("..\\x"), withNul}) {
        EXPECT_FALSE(scene::plainAssetName(bad)) << bad;
    }
}

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        registerTestComponents(reg);
        return reg;
    }();
    return r;
}

struct Place {
    const char* name;
    std::string object;  // with NAME where the name goes
    const char* what;    // the part of the line that says where it stood
    const char* folder;
};

std::string withName(std::string object, const std::string& name) {
    object.replace(object.find("NAME"), 4, name);
    return object;
}

// Every place a picture, clip or template is named in scene data.
std::vector<Place> places() {
    return {
        {"sprite", R"({"name": "A", "sprite": {"picture": "NAME", "size": [1, 1]}})", "sprite picture", "art"},
        {"image", R"({"name": "A", "rect": [0, 0, 10, 10], "image": {"picture": "NAME"}})", "image picture", "art"},
        {"animator",
         R"({"name": "A", "sprite": {"size": [1, 1]}, "animator": {"states": [{"name": "s", "pictures": ["NAME"]}]}})",
         "animator state pictures", "art"},
        {"button",
         R"({"name": "A", "rect": [0, 0, 10, 10], "image": {"picture": "heart"}, "button": {"pressedPicture": "NAME"}})",
         "button pressedPicture", "art"},
        {"sound", R"({"name": "A", "sound": {"clip": "NAME"}})", "sound clip", "sounds"},
        {"template_instance", R"({"name": "A", "template": "NAME"})", "template", "templates"},
        {"template_field", R"({"name": "A", "components": [{"type": "spawner", "what": "NAME"}]})", "field \"what\"",
         "templates"},
    };
}

TEST(SceneLoaderAssetNames, ANameOutsideItsFolderIsRefusedWhereverItStands) {
    for (const Place& p : places()) {
        for (const char* bad : {"../../etc/passwd", "/tmp/x", "a\\\\b", "art/../../x"}) {
            SCOPED_TRACE(std::string(p.name) + " " + bad);
            Catalog catalog;
            const std::string scene = R"({"scene": 0, "objects": [)" + withName(p.object, bad) + "]}";
            const LoadReport r = loadCatalogFromText({{"scenes/0-bad.json", scene}}, {}, registry(), catalog);
            ASSERT_FALSE(r.ok);
            EXPECT_NE(r.error.find("scenes/0-bad.json"), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(p.what), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(std::string("is not a plain name inside the ") + p.folder + " folder"),
                      std::string::npos)
                << r.error;
        }
    }
}

TEST(SceneLoaderAssetNames, PlainNamesInSubFoldersLoad) {
    Catalog catalog;
    const std::string scene =
        R"({"scene": 0, "objects": [{"name": "A", "sprite": {"picture": "effects/pow", "size": [1, 1]}},
        {"name": "B", "sound": {"clip": "music/menu"}}]})";
    const LoadReport r = loadCatalogFromText({{"scenes/0-good.json", scene}}, {}, registry(), catalog);
    EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
}  // namespace wr
