// Fish bones (tulangikan2) and the fish counter (tekstulangikan): the two-flag handshake.

#include <string>
#include <vector>

#include "run_scene_fixture.hpp"

namespace wr::testing {
namespace {

// Runs two touchable bones, a counter label and a spawner that can add a third bone, and checks
// how a touch becomes one count. Bones and counter share the flags uang and pencacah: at rest uang
// is false and pencacah true, and pencacah is back to true once the counter has dealt with a
// touch. The flags hold a single pending touch, so simultaneous touches merge, and a bone that
// starts puts both flags back to rest. Each test queues contacts, runs frames to let the counter
// tick, then reads the label and the shared fields.
const std::string kScene = R"({"scene": 1, "objects": [
    {"name": "Counter", "label": {"text": "?"}, "components": [{"type": "tekstulangikan"}]},
    {"name": "Bone1", "components": [{"type": "tulangikan2"}]},
    {"name": "Bone2", "components": [{"type": "tulangikan2"}]},
    {"name": "Spawner", "components": [{"type": "spawner", "what": "bone"}]}]})";
const std::vector<DataText> kFishboneTemplates = {
    {"bone.json", R"({"objects": [{"name": "NewBone", "components": [{"type": "tulangikan2"}]}]})"}};

class RunFishBones : public RunSceneFixture {
protected:
    void startRun() {
        // A new program is built each time, so counts and flags from the previous table row are
        // gone.
        prepare({kScene}, 1, kFishboneTemplates);
        frames(1);
    }
};

TEST_F(RunFishBones, RunStartsWithNothingCountedAndTheHandshakeAtRest) {
    prepare({kScene}, 1, kFishboneTemplates);
    fields().tekstulangikan.jumlahuang = 7.0f;  // left over from an earlier run
    fields().tulangikan2.uang = true;
    fields().tulangikan2.pencacah = false;
    frames(1);
    EXPECT_EQ(text("Counter"), "x 0");
    EXPECT_EQ(fields().tekstulangikan.jumlahuang, 0.0f);
    EXPECT_FALSE(fields().tulangikan2.uang);
    EXPECT_TRUE(fields().tulangikan2.pencacah);
    EXPECT_EQ(comp<tekstulangikan>("Counter").uangText, named("Counter"));
}

TEST_F(RunFishBones, EachPendingTouchIsCountedOnce) {
    struct Touch {
        const char* bone;
        const char* tag;
    };
    struct Case {
        const char* what;
        // The outer list is frames and the inner one the touches within a frame; an empty inner
        // list is a frame without contact.
        std::vector<std::vector<Touch>> frames;  // touches delivered with each frame
        bool spawnBoneWithLastTouch;             // a new bone starts between touch and count
        float count;
        bool sound;
    };
    const Case cases[] = {
        {"one touch", {{{"Bone1", "Player"}}}, false, 1, true},
        {"two bones in one frame", {{{"Bone1", "Player"}, {"Bone2", "Player"}}}, false, 1, true},
        {"two bones in two frames", {{{"Bone1", "Player"}}, {{"Bone2", "Player"}}}, false, 2, true},
        {"the same bone in two frames", {{{"Bone1", "Player"}}, {}, {{"Bone1", "Player"}}}, false, 2, true},
        {"not the hero", {{{"Bone1", "musuh"}, {"Bone2", "Player2"}}}, false, 0, false},
        {"a bone starts before the count", {{{"Bone1", "Player"}}}, true, 0, true},
        {"a bone starts after a counted touch", {{{"Bone1", "Player"}}, {{"Bone2", "Player"}}}, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRun();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const Touch& t : c.frames[f]) next.contacts.push_back({named(t.bone), true, t.tag});
            // Spawning in the frame of the last touch makes the new bone's start clear the flags
            // before the counter reads them: that touch is lost, while counts already made stay.
            if (c.spawnBoneWithLastTouch && f + 1 == c.frames.size()) call("Spawner", "spawner", "Spawn");
            frames(1);
        }
        // Spare frames let a pending touch be counted, and would show a touch being counted twice.
        frames(3);
        EXPECT_EQ(fields().tekstulangikan.jumlahuang, c.count);
        EXPECT_EQ(text("Counter"), "x " + std::to_string(static_cast<int>(c.count)));
        // The sound belongs to the touch and not to the count: it is set even where the starting
        // bone wiped the touch and the count is 0.
        EXPECT_EQ(fields().tulangikan2.audiouang, c.sound);
        EXPECT_TRUE(fields().tulangikan2.pencacah);
    }
}

TEST_F(RunFishBones, CountedTouchLeavesUangSetAndTheCountSurvivesTheLoss) {
    startRun();
    next.contacts.push_back({named("Bone1"), true, "Player"});
    frames(1);
    EXPECT_TRUE(fields().tulangikan2.uang) << "only pencacah tells a new touch from an old one";
    fields().nyawa.health = 0;
    // The run is already lost here, yet this second touch must still raise the count from 1 to 2.
    next.contacts.push_back({named("Bone2"), true, "Player"});
    frames(5);
    EXPECT_EQ(text("Counter"), "x 2");
}

TEST_F(RunFishBones, ContactEndCountsNothing) {
    startRun();
    next.contacts.push_back({named("Bone1"), false, "Player"});
    frames(2);
    EXPECT_EQ(text("Counter"), "x 0");
    EXPECT_FALSE(fields().tulangikan2.audiouang);
}

}  // namespace
}  // namespace wr::testing
