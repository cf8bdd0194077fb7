// Of several faults in one part of an object, the loader reports the same one every time, and
// a part's known keys are listed in the same order: a fixed line is what a designer fixing data
// and the tools comparing messages rely on. Each case has two faults (or a fault and a key it
// depends on) and gives the whole line the loader must report.
#include "engine/data/scene_loader.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/registry.hpp"
#include "support/test_components.hpp"

namespace wr {
namespace {

// Built on the first call and shared by the cases after that. The static is initialised once, even
// if several threads were to call it.
const ComponentRegistry& firstFaultRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerTestComponents(r);
        return r;
    }();
    return registry;
}

// One case: a scene text with its faults and the exact line expected for it.
struct FirstFault {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string sceneText;
    // Compared whole, file name included, so a change in wording, in punctuation or in the order
    // of the listed keys fails the case.
    std::string error;
};

// A scene file of index 0 holding the one object `object`.
std::string oneObject(const std::string& object) { return R"({"scene": 0, "objects": [)" + object + "]}"; }

// Several cases write the fault that must be reported after the other one in the text:
// "fillMethod" stands before "color", yet the color is reported, and "whenPaused" stands before
// "fps", yet fps is. A loader that checked keys in the order they are written would fail these. In
// button_keys_before_presses_key each key is valid alone, and the clash over "Space" shows only
// once both have been read.
std::vector<FirstFault> firstFaults() {
    return {
        {"unknown_key_before_values_listing_keys_in_order",
         oneObject(R"({"name": "A", "image": {"picture": 5, "colour": "#ffffff"}})"),
         R"(scenes/bad.json: object "A": unknown key "colour" (known keys: picture, enabled, fill, fillMethod, color))"},
        {"part_not_an_object_lists_its_keys", oneObject(R"({"name": "A", "button": 5})"),
         R"(scenes/bad.json: object "A": button: expected an object with "onClick", "interactable", "keys", "pressesKey", "pressedPicture", got 5)"},
        {"image_color_before_fill_method", oneObject(R"({"name": "A", "image": {"fillMethod": "up", "color": 5}})"),
         R"(scenes/bad.json: object "A": image color: expected a colour "#rrggbb" or "#rrggbbaa", got 5)"},
        {"button_pressed_picture_before_interactable",
         oneObject(R"({"name": "A", "button": {"interactable": 5, "pressedPicture": 5}})"),
         R"(scenes/bad.json: object "A": button pressedPicture: expected a string, got 5)"},
        {"button_on_click_after_presses_key", oneObject(R"({"name": "A", "button": {"onClick": 5, "pressesKey": 5}})"),
         R"(scenes/bad.json: object "A": pressesKey: expected one key name (Down, Up, Left, Right, Space, Escape, Return, A-Z), got 5)"},
        {"button_keys_before_presses_key",
         oneObject(R"({"name": "A", "button": {"pressesKey": "Space", "keys": ["Down", "Space"]}})"),
         R"(scenes/bad.json: object "A": pressesKey: the button presses "Space" and is pressed by it too; take it out of "keys")"},
        {"animator_state_when_paused_after_fps",
         oneObject(R"({"name": "A", "animator": {"states": [{"name": "s", "whenPaused": 5, "fps": -1}]}})"),
         R"(scenes/bad.json: object "A": animator state "s" fps: expected a number from 0 to 1000, got -1)"},
        {"animator_state_named_before_its_conditions",
         oneObject(
             R"({"name": "A", "animator": {"flags": ["up"], "states": [{"when": {"down": true}, "name": "run"}]}})"),
         R"(scenes/bad.json: object "A": animator state "run": unknown flag "down")"},
        {"sound_clip_required_before_other_keys", oneObject(R"({"name": "A", "sound": {"loop": 5}})"),
         R"(scenes/bad.json: object "A": sound: needs a "clip" name)"},
        {"collider_shape_before_other_keys",
         oneObject(R"({"name": "A", "colliders": [{"box": [1, 1], "circle": 1, "offset": 5}]})"),
         R"(scenes/bad.json: object "A": collider: give exactly one of "box": [w, h] and "circle": radius)"},
        {"scene_index_required_before_other_keys", R"({"name": 5, "objects": []})",
         R"(scenes/bad.json: expected "scene": the scene index)"},
        {"scene_index_before_gravity", R"({"scene": -1, "gravity": 5, "objects": []})",
         R"(scenes/bad.json: scene: the index must not be negative)"},
    };
}

// GoogleTest finds this through the namespace of its argument, so it must stay in the same
// namespace as FirstFault. Without it a failure would print the bytes of the struct.
void PrintTo(const FirstFault& c, std::ostream* os) { *os << c.name; }

// Empty because the cases need no shared state: each test gets its own case through GetParam.
class SceneLoaderFirstFault : public ::testing::TestWithParam<FirstFault> {};

TEST_P(SceneLoaderFirstFault, IsTheOneReported) {
    const FirstFault& c = GetParam();
    Catalog catalog;
    // The file name given here is the one that the expected lines begin with, so the two must
    // change together. No templates are passed, as no case uses one.
    const LoadReport report =
        loadCatalogFromText({{"scenes/bad.json", c.sceneText}}, {}, firstFaultRegistry(), catalog);
    // A load that succeeds stops the test here, before an empty message is compared.
    ASSERT_FALSE(report.ok);
    EXPECT_EQ(report.error, c.error);
}

// The last argument names each test after its case instead of its number, so inserting a case does
// not rename the ones after it.
INSTANTIATE_TEST_SUITE_P(TwoFaults, SceneLoaderFirstFault, ::testing::ValuesIn(firstFaults()),
                         [](const ::testing::TestParamInfo<FirstFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace wr
