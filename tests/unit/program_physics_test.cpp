// Physics as the game meets it: forces for the next step, sub-steps by time scale, and
// contacts between every pair of body kinds the game expects to meet.

#include <algorithm>
#include <cmath>

#include "obstacles/register_obstacles.hpp"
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

// A kick given while paused waits for the next step; a push lasts only its frame, so pushes
// given while paused lapse: thirty of them do not come back as one at the end of the pause.
TEST_F(Physics, AKickGivenWhilePausedWaitsForTheNextStepAndPushesLapse) {
    startTestData(2);
    frames(60);
    call("Time", "timekeeper", "Apply");
    frames(1);
    call("Hero", "pusher", "Kick");
    frames(30);
    EXPECT_NEAR(named("Hero").position().y, 1.0f, 0.02f);
    EXPECT_EQ(named("Hero").velocity().y, 0.0f);
    call("Time", "timekeeper", "Normal");
    frames(2);
    EXPECT_GT(named("Hero").velocity().y, 4.0f);

    frames(120);  // back on the ground
    EXPECT_NEAR(named("Hero").position().y, 1.0f, 0.02f);
    call("Time", "timekeeper", "Apply");
    frames(1);
    for (int i = 0; i < 30; ++i) {
        call("Hero", "pusher", "Push");
        frames(1);
    }
    call("Time", "timekeeper", "Normal");
    frames(2);
    EXPECT_EQ(named("Hero").velocity().y, 0.0f);
    EXPECT_NEAR(named("Hero").position().y, 1.0f, 0.02f);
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

// A scene at time scale `scale` from its second frame on (the timekeeper's action runs in the
// first frame after the load).
std::string timedScene(float scale, const std::string& objects) {
    return R"({"scene": 0, "objects": [)" + objects + R"(,
        {"name": "Time", "components": [{"type": "timekeeper", "scale": )" +
           std::to_string(scale) + R"(}]}]})";
}

TEST_F(Physics, APushLastsTheFrameAndAKickOneStep) {
    struct Case {
        float scale;
        const char* action;
        float speed;  // after the frame's steps: 60 on a mass of 1 gives 1 unit/s a step
    };
    for (const Case c : {Case{1, "Push", 1.0f}, Case{1, "Kick", 1.0f}, Case{5, "Push", 5.0f}, Case{5, "Kick", 1.0f},
                         Case{20, "Push", 20.0f}, Case{20, "Kick", 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + c.action);
        startScene(timedScene(c.scale, R"({"name": "Block", "body": {"type": "dynamic", "mass": 1, "gravityScale": 0},
            "colliders": [{"box": [1, 1]}], "components": [{"type": "pusher", "force": 60}]})"));
        call("Time", "timekeeper", "Apply");
        frames(1);
        call("Block", "pusher", c.action);
        frames(1);  // the action's frame: the force waits for the next frame's steps
        EXPECT_EQ(named("Block").velocity().y, 0.0f);
        frames(1);
        EXPECT_NEAR(named("Block").velocity().y, c.speed, 1e-3f);
        frames(1);  // and then it is spent
        EXPECT_NEAR(named("Block").velocity().y, c.speed, 1e-3f);
    }
}

TEST_F(Physics, AMovedPieceTakesEveryStepOfALongFrame) {
    // At time scale 20 the piece moves 20 units a frame, a unit a step: it passes the thin
    // trigger within one frame, which it would jump over if it were placed once a frame. The
    // touch is delivered, begin before end.
    startScene(timedScene(20, R"({"name": "Piece", "tag": "tanah", "position": [30, 0], "body": {"type": "kinematic"},
            "colliders": [{"box": [0.5, 1]}], "components": [{"type": "scroller", "speed": -60}]},
        {"name": "Thin", "position": [0, 0], "colliders": [{"box": [0.2, 1], "trigger": true}],
            "components": [{"type": "probe"}]})"));
    call("Time", "timekeeper", "Apply");
    takeLog();
    frames(4);
    ASSERT_LT(named("Piece").position().x, -10.0f);
    std::vector<std::string> touches;
    for (const std::string& line : takeLog()) {
        if (line.rfind("Thin:", 0) == 0) touches.push_back(line);
    }
    EXPECT_EQ(touches, (std::vector<std::string>{"Thin:begin tanah", "Thin:end tanah"}));
}

TEST_F(Physics, AMovingTriggerMeetsWhatItReachesInTheFrameItsObjectGetsThere) {
    // A trigger piece moves by velocity, yet each step finds it exactly where its object was
    // put for that step: the touch begins in the first frame that starts with the object
    // within reach (the frame whose steps take it there), and ends in the first that starts
    // with it out of reach, at every speed, with a still trigger and with a simulated body.
    // A circle of radius 0.5 at 0.1 units a step meets a unit box at 0 from x 1.01 (Box2D's
    // skins) down to -1.01; the path steps from 10.05, clear of both edges.
    struct Case {
        float scale;
        const char* other;
    };
    const std::string still = R"({"name": "Other", "position": [0, 0], "colliders": [{"box": [1, 1], "trigger": true}],
            "components": [{"type": "probe"}]})";
    const std::string simulated =
        R"({"name": "Other", "position": [0, 0], "body": {"type": "dynamic", "gravityScale": 0},
            "colliders": [{"box": [1, 1]}], "components": [{"type": "probe"}]})";
    for (const Case c :
         {Case{1, "still"}, Case{5, "still"}, Case{20, "still"}, Case{1, "simulated"}, Case{20, "simulated"}}) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + c.other);
        startScene(timedScene(c.scale, R"({"name": "Piece", "tag": "musuh", "position": [10.05, 0],
            "body": {"type": "kinematic"}, "colliders": [{"circle": 0.5, "trigger": true}],
            "components": [{"type": "scroller", "speed": -6}]},)" +
                                           (std::string(c.other) == "still" ? still : simulated)));
        call("Time", "timekeeper", "Apply");
        takeLog();
        const Object piece = named("Piece");
        int began = 0;
        int ended = 0;
        int expectBegin = 0;
        int expectEnd = 0;
        for (int frame = 1; frame <= 400 && ended == 0; ++frame) {
            const float x = piece.position().x;  // where this frame's steps end
            if (expectBegin == 0 && x <= 1.01f) expectBegin = frame;
            if (expectEnd == 0 && x < -1.01f) expectEnd = frame;
            frames(1);
            for (const std::string& line : takeLog()) {
                if (line == "Other:begin musuh") began = frame;
                if (line == "Other:end musuh") ended = frame;
            }
        }
        ASSERT_GT(expectBegin, 0);
        EXPECT_EQ(began, expectBegin);
        EXPECT_EQ(ended, expectEnd);
    }
}

TEST_F(Physics, AJumpingTriggerIsPutWhereItLandsAndMeetsNothingOnTheWay) {
    // The code puts a trigger piece from one side to the other in one frame: it does not touch
    // the trigger in between, touches the one where it lands in the next frame, and stays
    // there: no step sends it on and brings it back, which would end and begin that touch.
    startScene(timedScene(1, R"({"name": "Piece", "tag": "musuh", "position": [10, 0], "body": {"type": "kinematic"},
            "colliders": [{"circle": 0.5, "trigger": true}], "components": [{"type": "scroller", "speed": -6}]},
        {"name": "Between", "position": [0, 0], "colliders": [{"box": [1, 1], "trigger": true}],
            "components": [{"type": "probe"}]},
        {"name": "There", "position": [-10, 0], "colliders": [{"box": [1, 1], "trigger": true}],
            "components": [{"type": "probe"}]})"));
    frames(10);  // on its way at a steady pace
    takeLog();
    const Object piece = named("Piece");
    piece.setPosition({-10.0f, 0.0f, 0.0f});
    piece.get<scroller>()->speed = 0.0f;
    frames(1);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"There:begin musuh"});
    frames(5);
    EXPECT_EQ(takeLog(), std::vector<std::string>{});
    EXPECT_EQ(piece.position().x, -10.0f);
}

TEST_F(Physics, AContactThatEndsAndBeginsAgainWithinAFrameIsNotDelivered) {
    // A thin piece passes a trigger of two colliders with a gap between them, a unit a step:
    // it touches, leaves in the gap, touches again and leaves. At time scale 1 each step is a
    // frame and all four are heard; at 20 the whole pass falls in one frame, where leaving and
    // touching again in the gap cancel out.
    struct Case {
        float scale;
        std::vector<std::string> heard;
    };
    const std::string touch = "Double:begin tanah";
    const std::string leave = "Double:end tanah";
    for (const Case& c : {Case{1, {touch, leave, touch, leave}}, Case{20, {touch, leave}}}) {
        SCOPED_TRACE(c.scale);
        startScene(timedScene(c.scale, R"(
        {"name": "Piece", "tag": "tanah", "position": [14, 0], "body": {"type": "kinematic"},
            "colliders": [{"box": [0.2, 1]}], "components": [{"type": "scroller", "speed": -60}]},
        {"name": "Double", "position": [0, 0], "components": [{"type": "probe"}],
            "colliders": [{"box": [2, 1], "offset": [-1.75, 0], "trigger": true},
                          {"box": [2, 1], "offset": [1.75, 0], "trigger": true}]})"));
        call("Time", "timekeeper", "Apply");
        takeLog();
        frames(c.scale == 1.0f ? 30 : 3);
        ASSERT_LT(named("Piece").position().x, -5.0f);
        std::vector<std::string> heard;
        for (const std::string& line : takeLog()) {
            if (line.rfind("Double:", 0) == 0) heard.push_back(line);
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(Physics, APieceDestroyedByAContactLeavesBeforeTheLaterStepsOfTheFrame) {
    // The run's ground hand-over in small: piece A stands under the watcher until it meets the
    // clean-up trigger and destroys itself at once; piece B reaches the watcher three steps
    // later. At every speed the watcher hears A's end before B's begin, as at time scale 1,
    // where A is gone one step after the clean-up touch. At 20 both touches fall in one frame.
    registerObstacleComponents(registry);  // A's remover
    for (const float scale : {1.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(scale);
        startScene(timedScene(scale, R"(
        {"name": "Watcher", "position": [0, 0], "colliders": [{"box": [1, 1], "trigger": true}],
            "components": [{"type": "probe"}]},
        {"name": "A", "tag": "tanah", "position": [1, 0], "body": {"type": "kinematic"},
            "colliders": [{"box": [6, 1]}], "components": [{"type": "scroller", "speed": -6}, {"type": "hancurtanah"}]},
        {"name": "B", "tag": "tanah", "position": [4.3, 0], "body": {"type": "kinematic"},
            "colliders": [{"box": [2, 1]}], "components": [{"type": "scroller", "speed": -6}]},
        {"name": "CleanUp", "tag": "box", "position": [-5, 0], "colliders": [{"box": [1, 1], "trigger": true}]})"));
        call("Time", "timekeeper", "Apply");
        takeLog();
        frames(80);
        std::vector<std::string> heard;
        for (const std::string& line : takeLog()) {
            if (line.rfind("Watcher:", 0) == 0) heard.push_back(line);
        }
        EXPECT_FALSE(named("A").alive());
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard[0], "Watcher:end tanah");
        EXPECT_EQ(heard[1], "Watcher:begin tanah");
    }
}

}  // namespace
}  // namespace wr::testing
