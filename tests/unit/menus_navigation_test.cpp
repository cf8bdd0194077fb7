// The menus' ways between scenes: which scene each button asks for, what it does to the time
// scale, and that the request waits for the end of the frame of the press.

#include <string>
#include <vector>

#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"

namespace wr::testing {
namespace {

using MenusNavigation = RunSceneFixture;

// A menu scene (not 0, so that every target is another scene) carrying every navigation
// component; the marker is done, so TEST's wake leaves it in place.
const std::string kNavigationMenu = R"({"scene": 2, "objects": [{"name": "Nav", "components": [
    {"type": "TEST"}, {"type": "tombolbalik"}, {"type": "tombolhelphim"}, {"type": "info"}]}]})";

std::vector<std::string> allScenes() {
    std::vector<std::string> out{kNavigationMenu};
    for (const int i : {0, 1, 3, 4, 5, 6, 7, 8}) out.push_back(emptyScene(i));
    return out;
}

TEST_F(MenusNavigation, EachActionRequestsItsSceneAfterTheFrameAndSetsItsTimeScale) {
    struct Case {
        const char* type;
        const char* action;
        int scene;
        bool setsOne;  // false: the time scale is kept
    };
    const std::vector<Case> cases = {
        {"tombolbalik", "gantiscene0", 0, true},
        {"tombolbalik", "prashop", 5, true},
        {"tombolbalik", "gantishopheart", 6, true},
        {"tombolbalik", "info", 8, true},
        {"tombolhelphim", "gantiscene", 1, true},
        {"tombolhelphim", "gantiscene2", 0, true},
        {"info", "gantiscene", 0, true},
        {"TEST", "story", 3, false},
    };
    for (const Case& c : cases) {
        for (const float before : {0.0f, 5.0f}) {
            SCOPED_TRACE(std::string(c.type) + "." + c.action + " from time scale " + std::to_string(before));
            prepare(allScenes(), 2);
            store().set(keys::gas, "bukandorun");
            frames(1);
            ASSERT_EQ(program->sceneIndex(), 2);
            program->setTimeScale(before);

            call("Nav", c.type, c.action);
            frames(1);
            EXPECT_EQ(program->sceneIndex(), 2) << "the request waits for the end of the frame";
            EXPECT_EQ(program->timeScale(), c.setsOne ? 1.0f : before);
            frames(1);
            EXPECT_EQ(program->sceneIndex(), c.scene);
            EXPECT_EQ(program->timeScale(), c.setsOne ? 1.0f : before);
        }
    }
}

// The story's buttons live beside tombolhelphim's start step, which marks the first-run
// sequence as shown and preselects the first cat.
TEST_F(MenusNavigation, TheStoryButtonsStartStepMarksTheFirstRunShownAndChoosesTheFirstCat) {
    const std::string story =
        R"({"scene": 3, "objects": [{"name": "Buttons", "components": [{"type": "tombolhelphim"}]}]})";
    const std::string menu = R"({"scene": 0, "objects": [{"name": "Menu", "components": [{"type": "TEST"}]}]})";
    prepare({story, menu, emptyScene(7)}, 3);
    fields().buatngetest.kirim = false;
    fields().buatngetest.kirim2 = true;
    fields().TEST.go = "dorun";
    frames(1);
    EXPECT_TRUE(fields().buatngetest.kirim);
    EXPECT_FALSE(fields().buatngetest.kirim2);
    EXPECT_EQ(fields().TEST.go, "bukandorun");
    EXPECT_EQ(store().get(keys::gas, ""), "bukandorun");

    // The main menu no longer sends the player to the first-run scene.
    call("Buttons", "tombolhelphim", "gantiscene2");
    frames(3);
    EXPECT_EQ(program->sceneIndex(), 0);
}

TEST_F(MenusNavigation, TheEmptyComponentLoadsAndDoesNothing) {
    prepare({R"({"scene": 2, "objects": [{"name": "Quiet", "components": [{"type": "gantiscene"}]}]})"}, 2);
    frames(30);
    EXPECT_EQ(program->sceneIndex(), 2);
    EXPECT_FALSE(program->scenePending());
    EXPECT_EQ(program->timeScale(), 1.0f);
    EXPECT_TRUE(store().values().empty());
    EXPECT_EQ(program->pendingTasks(), 0u);
}

}  // namespace
}  // namespace wr::testing
