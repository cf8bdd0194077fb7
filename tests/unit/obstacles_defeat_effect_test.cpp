// The defeat effect (hancurlaba): shown by every tick while hancurmusuh.efekmati stays raised
// and hidden by a task 0.6 s after each showing; disarmed by a defeat by "Player2", by skill
// objects and by its action.

#include <string>
#include <string_view>
#include <vector>

#include "obstacles/hancurlaba.hpp"
#include "obstacles/register_obstacles.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "program_fixture.hpp"
#include "state/shared_fields.hpp"

namespace wr {
namespace {

// Notes in its tick whether `watched` is shown. Placed after the effect's owner in scene order,
// it sees what that owner's tick did in the same frame, before the frame's tasks run.
class lookout : public Component {
public:
    static constexpr std::string_view typeName = "lookout";
    static void describe(TypeBuilder<lookout>& type) { type.field("watched", &lookout::watched); }

    Object watched;
    bool seen = false;

    void tick() override { seen = watched.activeSelf(); }
};

}  // namespace

namespace testing {
namespace {

const std::string kEffectScene = R"({"scene": 1, "objects": [
    {"name": "Enemy", "tag": "musuh", "components": [{"type": "hancurmusuh"}]},
    {"name": "Laba", "components": [{"type": "hancurlaba", "efek": "Glow"}]},
    {"name": "Glow", "active": false},
    {"name": "Lookout", "components": [{"type": "lookout", "watched": "Glow"}]},
    {"name": "Spawner", "components": [{"type": "spawner", "what": "enemy"}]}]})";

const std::vector<DataText> kEffectTemplates = {
    {"enemy.json", R"({"objects": [{"name": "Fresh", "tag": "musuh", "components": [{"type": "hancurmusuh"}]}]})"},
};

class DefeatEffectTest : public ProgramFixture {
protected:
    DefeatEffectTest() {
        registerObstacleComponents(registry);
        registry.add<lookout>();
    }

    void start() { startScene(kEffectScene, kEffectTemplates); }
    void defeatBy(const std::string& tag) { next.contacts.push_back({named("Enemy"), true, tag}); }
    void spawnEnemy() { call("Spawner", "spawner", "Spawn"); }
    SharedFields::HancurmusuhFields& defeat() { return shared(*program).hancurmusuh; }
    bool shown() { return named("Glow").activeSelf(); }          // at the end of the frame
    bool seenInTick() { return comp<lookout>("Lookout").seen; }  // after the effect's tick
    hancurlaba& laba() { return comp<hancurlaba>("Laba"); }
};

TEST_F(DefeatEffectTest, WhileTheFlagStaysRaisedEveryTickShowsItAndATaskHidesItFromZeroPointSixSecondsOn) {
    start();
    defeatBy("Player");  // frame 0
    frames(1);
    ASSERT_TRUE(defeat().efekmati);
    EXPECT_TRUE(shown());
    // 0.6 s is 36 frames: the task of frame 0 ends in frame 36.
    for (int f = 1; f <= 35; ++f) {
        frames(1);
        ASSERT_TRUE(shown()) << "frame " << f;
    }
    for (int f = 36; f <= 400; ++f) {
        frames(1);
        ASSERT_TRUE(seenInTick()) << "frame " << f << ": the tick showed it";
        ASSERT_FALSE(shown()) << "frame " << f << ": a task hid it again";
    }
    // One task per tick, each lasting 0.6 s: the pending ones stay at about 36.
    EXPECT_GE(program->pendingTasks(), 35u);
    EXPECT_LE(program->pendingTasks(), 37u);

    // The next enemy clears the flag in its start step, before the ticks of its frame.
    spawnEnemy();  // frame 401
    frames(1);
    EXPECT_FALSE(defeat().efekmati);
    EXPECT_FALSE(seenInTick());
    frames(34);
    EXPECT_GT(program->pendingTasks(), 0u) << "the task of frame 400 still pending";
    frames(1);
    EXPECT_EQ(program->pendingTasks(), 0u) << "the last one ends 0.6 s after the flag was cleared";
    EXPECT_FALSE(shown());
}

TEST_F(DefeatEffectTest, AFlagRaisedForOneFrameShowsItFor36Frames) {
    start();
    defeatBy("Player");  // frame 0
    frames(1);
    spawnEnemy();  // frame 1 clears it
    frames(1);
    ASSERT_FALSE(defeat().efekmati);
    frames(34);  // through frame 35
    EXPECT_TRUE(shown());
    frames(1);
    EXPECT_FALSE(shown()) << "hidden 0.6 s after it was shown";
    frames(60);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(laba().can);
}

TEST_F(DefeatEffectTest, AnEnemyStartingInTheFrameOfTheDefeatClearsTheFlagBeforeAnyTickSeesIt) {
    start();
    defeatBy("Player");
    spawnEnemy();
    frames(1);
    EXPECT_FALSE(defeat().efekmati);
    EXPECT_FALSE(seenInTick());
    EXPECT_FALSE(shown());
    EXPECT_EQ(program->pendingTasks(), 0u);
}

TEST_F(DefeatEffectTest, ADefeatByTheSecondHeroDisarmsItAndHidesTheEffect0Point6SecondsLater) {
    start();
    named("Glow").show();
    frames(1);
    defeatBy("Player2");  // frame 0
    frames(1);
    EXPECT_TRUE(defeat().efekmati2);
    EXPECT_FALSE(laba().can);
    frames(35);  // through frame 35
    EXPECT_TRUE(shown());
    frames(1);
    EXPECT_FALSE(shown());

    // Disarmed for good: a later defeat by the hero shows nothing.
    defeat().efekmati = true;
    frames(60);
    EXPECT_FALSE(seenInTick());
    EXPECT_FALSE(shown());
    EXPECT_EQ(program->pendingTasks(), 0u);
}

TEST_F(DefeatEffectTest, WhatDisarmsIt) {
    struct Case {
        const char* name;
        const char* tag;  // touching the effect's owner, or null
        bool pelindung;   // its action called
        bool armed;
    };
    const std::vector<Case> cases = {
        {"nothing", nullptr, false, true},
        {"a skill object", "box2", false, false},
        {"end of hit effects", "box3", false, false},
        {"the shield action", nullptr, true, false},
        {"the hero", "Player", false, true},
        {"an enemy", "musuh", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.tag) next.contacts.push_back({named("Laba"), true, c.tag});
        if (c.pelindung) call("Laba", "hancurlaba", "pelindung");
        frames(1);
        EXPECT_EQ(laba().can, c.armed);
        defeatBy("Player");
        frames(1);
        EXPECT_EQ(shown(), c.armed);
        EXPECT_EQ(program->pendingTasks() > 0, c.armed) << "a disarmed one starts no task either";
    }
}

}  // namespace
}  // namespace testing
}  // namespace wr
