// Physics as the game meets it: forces for the next step, sub-steps by time scale, and
// contacts between every pair of body kinds the game expects to meet.

#include <algorithm>
#include <cmath>

#include "program_fixture.hpp"

namespace wr::testing {
namespace {

using Physics = ProgramFixture;

bool logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST_F(Physics, HeroRestsOnTheFloorAndAForceActsOverTheNextStep) {
    startTestData(2);
    frames(60);
    const Object hero = named("Hero");
    EXPECT_NEAR(hero.position().y, 1.0f, 0.02f);
    EXPECT_EQ(comp<probe>("Hero").lastTag, "tanah");

    call("Hero", "pusher", "Push");  // 300.1 on a mass of 1, over one 1/60 s step
    frames(1);                       // the button's frame: the force waits for the next step
    EXPECT_EQ(hero.velocity().y, 0.0f);
    frames(1);
    EXPECT_NEAR(hero.velocity().y, 300.1f / 60.0f - 9.81f / 60.0f, 0.05f);
    frames(10);
    EXPECT_GT(hero.position().y, 1.5f);
}

TEST_F(Physics, ForceAddedWhilePausedWaitsForTheNextStep) {
    startTestData(2);
    frames(60);
    call("Time", "timekeeper", "Apply");
    frames(1);
    call("Hero", "pusher", "Push");
    frames(30);
    EXPECT_NEAR(named("Hero").position().y, 1.0f, 0.02f);
    EXPECT_EQ(named("Hero").velocity().y, 0.0f);
    call("Time", "timekeeper", "Normal");
    frames(2);
    EXPECT_GT(named("Hero").velocity().y, 4.0f);
}

TEST_F(Physics, ScrollingPiecesMeetStillTriggersAndMovingTriggersMeetEachOther) {
    startTestData(2);
    takeLog();
    frames(240);  // pieces move 3 units per second over 10 units
    const auto log = takeLog();
    // A kinematic ground piece and the still clean-up trigger.
    EXPECT_TRUE(logged(log, "Box:begin tanah"));
    EXPECT_TRUE(logged(log, "Piece:begin box"));
    EXPECT_TRUE(logged(log, "Box:end tanah"));
    // A moving trigger and a still trigger.
    EXPECT_TRUE(logged(log, "Skill:begin musuh"));
    EXPECT_TRUE(logged(log, "Enemy:begin box2"));
}

TEST_F(Physics, RemovingATouchingObjectEndsItsContacts) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        startTestData(2);
        frames(60);
        takeLog();
        if (destroy) {
            program->destroy(named("Floor"), 0.0);  // at the end of the next frame
            frames(1);
        } else {
            named("Floor").hide();
        }
        frames(1);
        EXPECT_TRUE(logged(takeLog(), "Hero:end tanah"));
    }
}

TEST_F(Physics, FastTimeTakesOneStepPerSixtiethOfGameTime) {
    const std::string scene = R"({"scene": 0, "objects": [
        {"name": "Faller", "position": [0, 100], "body": {"type": "dynamic"}, "colliders": [{"box": [1, 1]}]},
        {"name": "Time", "components": [{"type": "timekeeper", "scale": 20}]}]})";
    startScene(scene);
    frames(20);
    const Vec3 slow = named("Faller").position();

    startScene(scene);
    const Vec3 atLoad = named("Faller").position();
    call("Time", "timekeeper", "Apply");
    frames(1);  // the scale applies from the next frame
    frames(1);  // twenty steps
    const Vec3 fast = named("Faller").position();
    // 1 + 1 + 20 steps against 1 + 20: the fast run is one step further on.
    EXPECT_LT(fast.y, slow.y);
    EXPECT_GT(atLoad.y, slow.y);
    EXPECT_NEAR(fast.y, slow.y, 0.5f);
}

}  // namespace
}  // namespace wr::testing
