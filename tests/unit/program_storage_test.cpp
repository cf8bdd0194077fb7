// Object storage never moves: a part reference held by a component stays valid while copies
// are spawned, until its own object is destroyed. Under AddressSanitizer (the test command's
// second build) a storage that reallocates fails here with a use after free.

#include <vector>

#include "program_fixture.hpp"
#include "engine/runtime/sound.hpp"
#include "engine/runtime/ui.hpp"

namespace wr::testing {
namespace {

using Storage = ProgramFixture;

const std::vector<DataText> kPartsTemplate = {{"templates/parts.json", R"({"objects": [
    {"name": "Copy", "rect": [0, 0, 10, 10], "label": {"text": "copy"}, "image": {"picture": "p"},
     "sound": {"clip": "c"}}]})"}};

TEST_F(Storage, PartReferencesSurviveManySpawnsAndHandlesOutliveTheirObject) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "Held", "rect": [0, 0, 10, 10], "label": {"text": "held"}, "image": {"picture": "h"},
         "sound": {"clip": "h"}}]})",
               kPartsTemplate);
    const Object held = named("Held");
    UiLabel* label = held.label();
    UiImage* image = held.image();
    SoundSource* sound = held.sound();
    ASSERT_TRUE(label && image && sound);

    const Template parts(catalog.findTemplate("parts"));
    std::vector<Object> copies;
    for (int i = 0; i < 2000; ++i) copies.push_back(program->spawn(parts, {static_cast<float>(i), 0, 0}));
    label->text = "still held";
    image->setFill(0.25f);
    sound->volume = 0.5f;
    EXPECT_EQ(held.label()->text, "still held");
    EXPECT_EQ(held.image()->fill(), 0.25f);
    EXPECT_EQ(held.sound()->volume, 0.5f);

    // A copy's parts, held across the destruction of other copies and more spawns.
    UiLabel* last = copies.back().label();
    for (std::size_t i = 0; i + 1 < copies.size(); ++i) program->destroy(copies[i], 0.0);
    frames(1);
    for (int i = 0; i < 500; ++i) program->spawn(parts, {0, 0, 0});
    last->text = "last copy";
    EXPECT_EQ(copies.back().label()->text, "last copy");
    EXPECT_FALSE(copies.front().alive()) << "a destroyed copy's handle reads as gone";
    EXPECT_EQ(copies.front().label(), nullptr);
    EXPECT_EQ(program->countTag(""), 502u) << "the held object, the last copy and the new ones";
}

}  // namespace
}  // namespace wr::testing
