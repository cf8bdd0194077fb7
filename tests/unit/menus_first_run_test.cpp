// The main menu's first-run redirect (TEST), which every scrolling aaa piece runs too, and
// its story button.

#include <optional>
#include <string>
#include <vector>

#include "obstacles/register_obstacles.hpp"
#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"
#include "support/test_components.hpp"

namespace wr::testing {
namespace {

class FirstRunTest : public RunSceneFixture {
protected:
    FirstRunTest() { registerObstacleComponents(registry); }

    // Stores "gas" (or leaves it absent) before the first scene wakes.
    void storeMarker(const std::optional<std::string>& gas) {
        if (gas) store().set(keys::gas, *gas);
    }
};

const std::string kMainMenu = R"({"scene": 0, "objects": [{"name": "Menu", "components": [{"type": "TEST"}]}]})";

// A run with a spawner of scrolling fish pieces.
const std::string kRun = R"({"scene": 1, "objects": [
    {"name": "Spawner", "components": [{"type": "spawner", "what": "fish", "at": [12, 0]}]}]})";
const std::vector<DataText> kFish = {
    {"fish.json", R"({"objects": [{"name": "Fish", "components": [{"type": "aaa", "speed": 4}]}]})"}};

struct MarkerCase {
    const char* name;
    std::optional<std::string> gas;
    bool redirects;
};
const std::vector<MarkerCase> kMarkers = {
    {"pending", "dorun", true},
    {"absent", std::nullopt, true},
    {"done", "bukandorun", false},
    {"empty", "", false},
    {"other casing", "Dorun", false},
};

TEST_F(FirstRunTest, TheMainMenuSendsAPendingMarkerToTheFirstRunScene) {
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE(c.name);
        prepare({kMainMenu, emptyScene(7)}, 0);
        storeMarker(c.gas);
        fields().TEST.go = "bukandorun";
        program->setTimeScale(0.5f);
        frames(1);
        EXPECT_EQ(fields().TEST.go, "dorun") << "set before the read, whatever the marker";
        EXPECT_EQ(program->sceneIndex(), 0);
        frames(1);
        EXPECT_EQ(program->sceneIndex(), c.redirects ? 7 : 0);
        EXPECT_EQ(program->timeScale(), 0.5f) << "the time scale is left alone";
        EXPECT_EQ(store().find(keys::gas.name).has_value(), c.gas.has_value()) << "the marker is only read";
    }
}

TEST_F(FirstRunTest, ARedirectToAMissingSceneIsLoggedAndTheMenuStays) {
    prepare({kMainMenu}, 0);
    frames(2);
    EXPECT_EQ(program->sceneIndex(), 0);
    const auto log = takeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("7"), std::string::npos) << log.front();
}

TEST_F(FirstRunTest, EverySpawnedFishPieceRunsTheFirstRunCheck) {
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE(c.name);
        prepare({kRun, emptyScene(7)}, 1, kFish);
        storeMarker(c.gas);
        frames(1);
        call("Spawner", "spawner", "Spawn");
        frames(1);
        ASSERT_TRUE(named("Fish"));
        EXPECT_EQ(fields().TEST.go, "dorun");
        frames(1);
        EXPECT_EQ(program->sceneIndex(), c.redirects ? 7 : 1);
    }
}

TEST_F(FirstRunTest, TheStoryButtonRequestsTheStoryAndKeepsTheTimeScale) {
    prepare({kMainMenu, emptyScene(3)}, 0);
    storeMarker("bukandorun");
    frames(1);
    program->setTimeScale(0.0f);
    call("Menu", "TEST", "story");
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 0) << "after the frame of the press";
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 3);
    EXPECT_EQ(program->timeScale(), 0.0f);
}

}  // namespace
}  // namespace wr::testing
