// The main menu's first-run redirect (TEST), which every scrolling aaa piece runs too, its
// story button, the first-run scene and the whole first-run flow into the first run.

#include <optional>
#include <string>
#include <vector>

#include "obstacles/register_obstacles.hpp"
#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"
#include "support/test_components.hpp"

namespace wr::testing {
namespace {

// Drives the first-run flow through small JSON scenes in which scene 0 is the menu, 7 the
// first-run scene, 3 the story and 1 the run. A test prepares the scenes, seeds the store, steps
// frames, and then checks the scene index, the stored values and the time scale. A scene asked for
// during a frame shows in sceneIndex after the following frame, while one asked for between frames
// needs a single frame. The marker under keys::gas ties the scenes together: the menu reads it,
// and the story writes "bukandorun" to it.
class FirstRunTest : public RunSceneFixture {
protected:
    FirstRunTest() { registerObstacleComponents(registry); }

    // Stores "gas" (or leaves it absent) before the first scene wakes.
    void storeMarker(const std::optional<std::string>& gas) {
        // Without a value the key is not written at all, which differs from storing "": an absent
        // marker redirects, an empty one does not. Call it after prepare and before the first
        // frame, because the menu reads the marker in that frame.
        if (gas) store().set(keys::gas, *gas);
    }
};

const std::string kMainMenu = R"({"scene": 0, "objects": [{"name": "Menu", "components": [{"type": "TEST"}]}]})";

// A run with a spawner of scrolling fish pieces.
const std::string kFirstRunRunScene = R"({"scene": 1, "objects": [
    {"name": "Spawner", "components": [{"type": "spawner", "what": "fish", "at": [12, 0]}]}]})";
// The spawner's "fish" refers to fish.json, while the tests look the spawned piece up by its
// object name, "Fish".
const std::vector<DataText> kFish = {
    {"fish.json", R"({"objects": [{"name": "Fish", "components": [{"type": "aaa", "speed": 4}]}]})"}};

// One marker state and its outcome; nullopt means the key is absent from the store, and redirects
// tells whether scene 7 must follow.
struct MarkerCase {
    const char* name;
    std::optional<std::string> gas;
    bool redirects;
};
// Just the exact text "dorun" and a missing key lead to the first-run scene. "Dorun" stays put
// because the comparison respects case, and "" stays because an empty value does not count as
// missing.
const std::vector<MarkerCase> kMarkers = {
    {"pending", "dorun", true}, {"absent", std::nullopt, true},   {"done", "bukandorun", false},
    {"empty", "", false},       {"other casing", "Dorun", false},
};

TEST_F(FirstRunTest, TheMainMenuSendsAPendingMarkerToTheFirstRunScene) {
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE(c.name);
        prepare({kMainMenu, emptyScene(7)}, 0);
        storeMarker(c.gas);
        // Preset to the opposite value, so that finding "dorun" after the frame proves the
        // component wrote it.
        fields().TEST.go = "bukandorun";
        // Differs from the normal scale of 1, so a reset during the redirect would show.
        program->setTimeScale(0.5f);
        frames(1);
        EXPECT_EQ(fields().TEST.go, "dorun") << "set before the read, whatever the marker";
        // The request has been made by now, but the scene changes in the next frame.
        EXPECT_EQ(program->sceneIndex(), 0);
        frames(1);
        EXPECT_EQ(program->sceneIndex(), c.redirects ? 7 : 0);
        EXPECT_EQ(program->timeScale(), 0.5f) << "the time scale is left alone";
        EXPECT_EQ(store().find(keys::gas.name).has_value(), c.gas.has_value()) << "the marker is only read";
    }
}

// Scene 7 is left out on purpose, so the redirect has no target. The menu must survive the failed
// request, and the first log line must contain the requested index.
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
        prepare({kFirstRunRunScene, emptyScene(7)}, 1, kFish);
        storeMarker(c.gas);
        // Lets the run scene start before its spawner is called.
        frames(1);
        call("Spawner", "spawner", "Spawn");
        // The piece makes its check in this frame, so a redirect takes effect one frame later, as
        // it does from the menu.
        frames(1);
        ASSERT_TRUE(named("Fish"));
        EXPECT_EQ(fields().TEST.go, "dorun");
        frames(1);
        EXPECT_EQ(program->sceneIndex(), c.redirects ? 7 : 1);
    }
}

TEST_F(FirstRunTest, TheStoryButtonRequestsTheStoryAndKeepsTheTimeScale) {
    prepare({kMainMenu, emptyScene(3)}, 0);
    // A finished marker keeps the menu in place; otherwise its own redirect to scene 7 would
    // compete with the story request.
    storeMarker("bukandorun");
    frames(1);
    // At zero, the test also shows that a press and a scene change do not depend on game time
    // moving.
    program->setTimeScale(0.0f);
    call("Menu", "TEST", "story");
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 0) << "after the frame of the press";
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 3);
    EXPECT_EQ(program->timeScale(), 0.0f);
}


const std::string kFirstRunScene = R"({"scene": 7, "objects": [
    {"name": "FirstRun", "components": [{"type": "scenebuathati2awal"}]}]})";

// Runs frames until a scene request is pending; returns the game time waited since `from`,
// or -1 when nothing was requested within `maxFrames`.
double waitForRequest(Program& program, double from, int maxFrames) {
    // Stops in the very frame that raises the request, so the old scene is still current on return
    // and callers step one more frame to arrive. The result is game time: at scale 0.5, seven
    // seconds take about 840 frames.
    for (int i = 0; i < maxFrames; ++i) {
        program.frame(FrameInput{});
        if (program.scenePending()) return program.time() - from;
    }
    // Negative, so it cannot pass for a real wait in the callers' range checks.
    return -1.0;
}

TEST_F(FirstRunTest, TheFirstRunSceneStoresItsValuesAndMovesOnToTheStoryAfterSevenSeconds) {
    struct Case {
        const char* name;
        bool storeHeld;  // the store holds other values from before
        float timeScale;
    };
    const std::vector<Case> cases = {
        {"fresh store, time scale 1", false, 1.0f},
        {"values from before, time scale 1", true, 1.0f},
        {"half speed: the wait is game time", false, 0.5f},
        {"five times as fast", true, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare({kFirstRunScene, emptyScene(3)}, 7);
        // Each of these values differs from what the scene must write (2, 2 and 0), so the checks
        // prove overwriting as well as first writing.
        if (c.storeHeld) {
            store().set(keys::nyawakucing, 5);
            store().set(keys::nonaktiftutorial, 1);
            store().set(keys::storytombolmenuawal, 1);
        }
        program->setTimeScale(c.timeScale);
        frames(1);
        // The fallback of -1 matches none of the expected values, so a key that was not written
        // fails the check.
        EXPECT_EQ(store().get(keys::nyawakucing, -1), 2);
        EXPECT_EQ(store().get(keys::nonaktiftutorial, -1), 2);
        EXPECT_EQ(store().get(keys::storytombolmenuawal, -1), 0);
        EXPECT_EQ(program->timeScale(), c.timeScale) << "the start step leaves the time scale alone";

        const double started = program->time();
        const double waited = waitForRequest(*program, started, 10 * 60 * 60);
        // The wait can end only on a frame boundary, so it may overshoot by one frame of game
        // time, which at scale 5 is five times as long as at scale 1.
        EXPECT_NEAR(waited, 7.0, static_cast<double>(c.timeScale) * Program::kFrameSeconds + 1e-6);
        EXPECT_EQ(program->timeScale(), 1.0f);
        frames(1);
        EXPECT_EQ(program->sceneIndex(), 3);
    }
}

TEST_F(FirstRunTest, AFrozenTimeScaleHoldsTheFirstRunWaitUntilItIsRaised) {
    prepare({kFirstRunScene, emptyScene(3)}, 7);
    frames(60);  // one second of the wait
    program->setTimeScale(0.0f);
    // 3600 frames would cover the remaining six seconds many times over if frozen time still
    // counted.
    frames(60 * 60);
    EXPECT_FALSE(program->scenePending());
    EXPECT_EQ(program->sceneIndex(), 7);

    program->setTimeScale(1.0f);
    const double waited = waitForRequest(*program, program->time(), 10 * 60);
    EXPECT_NEAR(waited, 6.0, Program::kFrameSeconds + 1e-6) << "the rest of the wait";
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 3);
}

TEST_F(FirstRunTest, LeavingTheFirstRunSceneEndsItsWait) {
    prepare({kFirstRunScene, emptyScene(3), emptyScene(5)}, 7);
    frames(3 * 60);
    program->requestScene(5);
    frames(1);
    ASSERT_EQ(program->sceneIndex(), 5);
    // Longer than the four seconds left of the wait. Scene 3 is prepared, so a wait that outlived
    // its scene would visibly move the game there.
    frames(10 * 60);
    EXPECT_EQ(program->sceneIndex(), 5);
    EXPECT_EQ(program->pendingTasks(), 0u);
}

// The whole flow of a fresh installation: menu, first-run scene, story, first run; then the
// menu stays put, and a pending marker sends the player through the first-run scene again.
const std::string kMenuWithButtons = R"({"scene": 0, "objects": [{"name": "Menu", "components": [
    {"type": "TEST"}, {"type": "tombolbalik"}]}]})";
// The component finds its two buttons by the object names "Go" and "ToMenu", so these must match
// the objects listed beside it.
const std::string kStoryWithButtons = R"({"scene": 3, "objects": [
    {"name": "Story", "components": [
        {"type": "tombolhelphim"},
        {"type": "aktifnonaktifstory", "tombol": "Go", "tombolmenu": "ToMenu"}]},
    {"name": "Go"}, {"name": "ToMenu"}]})";

TEST_F(FirstRunTest, AFreshStoreGoesThroughTheFirstRunSceneAndTheStoryIntoTheRun) {
    prepare({kMenuWithButtons, kFirstRunScene, kStoryWithButtons, emptyScene(1)}, 0);
    // The first frame makes the menu's request; the second enters scene 7 and already runs its
    // start step, so the values can be read at once.
    frames(2);
    ASSERT_EQ(program->sceneIndex(), 7);
    EXPECT_EQ(store().get(keys::nyawakucing, 0), 2);
    EXPECT_EQ(store().get(keys::nonaktiftutorial, 0), 2);

    // Seven seconds are 420 frames, so 480 leaves a margin; the -1 of a timeout fails the
    // comparison.
    ASSERT_GT(waitForRequest(*program, program->time(), 8 * 60), 0.0);
    frames(1);
    ASSERT_EQ(program->sceneIndex(), 3);
    EXPECT_EQ(store().get(keys::gas, ""), "bukandorun");
    EXPECT_TRUE(fields().buatngetest.kirim);
    EXPECT_FALSE(fields().buatngetest.kirim2);
    EXPECT_FALSE(named("ToMenu").activeSelf()) << "no menu button before the first run";
    EXPECT_FALSE(named("Go").activeSelf());
    frames(23 * 60);
    EXPECT_TRUE(named("Go").activeSelf());

    call("Story", "tombolhelphim", "gantiscene");
    frames(2);
    EXPECT_EQ(program->sceneIndex(), 1);

    // Later the main menu stays.
    program->requestScene(0);
    // One frame enters the menu and a second would carry out a redirect, so three are enough to
    // expose one.
    frames(3);
    EXPECT_EQ(program->sceneIndex(), 0);
}

TEST_F(FirstRunTest, AMenuVisitWhileTheMarkerIsPendingRepeatsTheFirstRunWrites) {
    prepare({kMenuWithButtons, kFirstRunScene, emptyScene(3), emptyScene(6)}, 0);
    frames(2);
    ASSERT_EQ(program->sceneIndex(), 7);
    // Somewhere else before the 7 s: the heart shop, say, which changes the slots.
    program->requestScene(6);
    frames(1);
    // The story has not been reached, so the marker is still pending. These values differ from the
    // first-run ones, which makes the second round of writes visible.
    store().set(keys::nyawakucing, 3);
    store().set(keys::nonaktiftutorial, 1);
    store().set(keys::storytombolmenuawal, 1);
    program->requestScene(0);
    frames(2);
    EXPECT_EQ(program->sceneIndex(), 7);
    EXPECT_EQ(store().get(keys::nyawakucing, 0), 2);
    EXPECT_EQ(store().get(keys::nonaktiftutorial, 0), 2);
    EXPECT_EQ(store().get(keys::storytombolmenuawal, -1), 0);
}

}  // namespace
}  // namespace wr::testing
