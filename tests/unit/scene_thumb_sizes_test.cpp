// Every button of every scene is big enough for a thumb and every text big enough to read on
// a phone held sideways, the smallest screen the game is made for: 844 x 390 CSS pixels, into
// which the 1280 x 720 page is letterboxed at 390 / 720 (the height limits it, the sides get
// bars). A logical size s so shows as s x 390 / 720 CSS pixels; a button needs 48 of them on
// its shorter side (about 89 logical pixels) and a text 12 (about 22).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/scene_loader.hpp"
#include "engine/runtime/registry.hpp"
#include "game/register_components.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

constexpr float kPhoneHeightCss = 390.0f;
constexpr float kMinButtonCss = 48.0f;
constexpr float kMinTextCss = 12.0f;

float cssOf(float logical) { return logical * kPhoneHeightCss / 720.0f; }

TEST(ThumbSizes, EveryButtonAndTextOfEverySceneIsBigEnoughOnALandscapePhone) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    Catalog catalog;
    const LoadReport report = loadCatalog(wr::testing::kSourceDataDir, registry, catalog);
    ASSERT_TRUE(report.ok) << report.error;

    const auto check = [](const TreeDef& tree, int& buttons, int& texts) {
        for (const ObjectDef& o : tree.objects) {
            if (o.button) {
                ++buttons;
                ASSERT_TRUE(o.rect) << tree.source << ": button " << o.name << " has no rect";
                const float side = std::min(o.rect->w, o.rect->h);
                EXPECT_GE(cssOf(side), kMinButtonCss)
                    << tree.source << ": button " << o.name << " is " << side << " logical px on its shorter side, "
                    << cssOf(side) << " CSS px on the phone";
            }
            if (o.label) {
                ++texts;
                EXPECT_GE(cssOf(o.label->size), kMinTextCss)
                    << tree.source << ": text " << o.name << " (\"" << o.label->text << "\") is " << o.label->size
                    << " logical px, " << cssOf(o.label->size) << " CSS px on the phone";
            }
        }
    };
    int buttons = 0;
    int texts = 0;
    for (const auto& [index, scene] : catalog.scenes) check(scene.tree, buttons, texts);
    for (const auto& [name, tree] : catalog.templates) check(*tree, buttons, texts);
    EXPECT_EQ(catalog.scenes.size(), 9u) << "every scene is read";
    EXPECT_GT(buttons, 50) << "the buttons are found";
    EXPECT_GT(texts, 80) << "the texts are found";
}

}  // namespace
}  // namespace wr
