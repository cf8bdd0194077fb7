// The hovering enemies: the drift to the left, the down and up phases, and the flies'
// speed-ups.

#include <cmath>
#include <string>
#include <vector>

#include "obstacles/geeraklaba.hpp"
#include "obstacles/geraklalat.hpp"
#include "obstacles/geraklalat2.hpp"
#include "obstacles/register_obstacles.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

class HoveringTest : public ProgramFixture {
protected:
    HoveringTest() { registerObstacleComponents(registry); }

    // One enemy of `type` at `at`, with its drift speed and vertical speed.
    void startEnemy(const std::string& type, const std::string& at, float speed, float kecepatan) {
        startScene(R"({"scene": 1, "objects": [{"name": "Enemy", "position": )" + at + R"(, "components": [
            {"type": ")" +
                   type + R"(", "speed": )" + std::to_string(speed) + R"(, "kecepatan": )" + std::to_string(kecepatan) +
                   "}]}]}");
    }

    Vec3 where() const { return named("Enemy").position(); }

    // Runs of one vertical direction over the next `n` frames: +k for k frames up, -k down.
    std::vector<int> verticalRuns(int n) {
        std::vector<int> runs;
        float y = where().y;
        for (int i = 0; i < n; ++i) {
            frames(1);
            const float now = where().y;
            const int dir = now > y ? 1 : -1;
            EXPECT_NE(now, y) << "every tick moves vertically";
            y = now;
            if (!runs.empty() && (runs.back() > 0) == (dir > 0)) {
                runs.back() += dir;
            } else {
                runs.push_back(dir);
            }
        }
        return runs;
    }

    // The frames (the enemy's first tick is frame 1) in which `speed` changes, up to frame `last`.
    std::vector<int> speedChanges(const float& speed, int last) {
        std::vector<int> at;
        float before = speed;
        for (int i = 2; i <= last; ++i) {
            frames(1);
            if (speed != before) at.push_back(i);
            before = speed;
        }
        return at;
    }
};

TEST_F(HoveringTest, TheFirstTickHeadsForTheOriginAndEndsAtZeroDepth) {
    for (const char* type : {"geeraklaba", "geraklalat", "geraklalat2"}) {
        SCOPED_TRACE(type);
        // Drift 1.2 to the left, then at most 1.5 / 60 towards (0, 0) from (19.98, -3).
        startEnemy(type, "[20, -3, 4]", 1.2f, 1.5f);
        const float x = 20.0f - 1.2f / 60.0f;
        const float d = std::hypot(x, -3.0f);
        const float step = 1.5f / 60.0f;
        const Vec3 p = where();
        EXPECT_NEAR(p.x, x - x / d * step, 1e-5);
        EXPECT_NEAR(p.y, -3.0f + 3.0f / d * step, 1e-5);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST_F(HoveringTest, APhaseLastsItsLengthPlusOneFrame) {
    struct Case {
        const char* type;
        int phaseFrames;  // W x 60 + 1
    };
    for (const Case c : {Case{"geeraklaba", 181}, Case{"geraklalat", 43}, Case{"geraklalat2", 43}}) {
        SCOPED_TRACE(c.type);
        // Below the origin, so the first tick (towards (0, 0)) goes up and the second down.
        startEnemy(c.type, "[50, -3, 0]", 0.5f, 1.0f);
        const int n = c.phaseFrames;
        // The move of a tick heads for the target set by the tick before it, so the motion
        // follows the phase one frame late; each run of frames is a whole phase all the same.
        const auto runs = verticalRuns(3 * n + 1);
        EXPECT_EQ(runs, (std::vector<int>{-n, n, -n, 1})) << "down from the second tick";

        // The phase flag itself: false for the first n ticks, then true for n.
        startEnemy(c.type, "[50, -3, 0]", 0.5f, 1.0f);
        const auto keatas = [&] {
            if (auto* e = named("Enemy").get<geeraklaba>()) return e->keatas;
            if (auto* e = named("Enemy").get<geraklalat>()) return e->keatas;
            auto* e = named("Enemy").get<geraklalat2>();
            return e != nullptr && e->keatas;
        };
        // After frame k the flag holds what tick k + 1 reads.
        frames(n - 2);
        EXPECT_FALSE(keatas()) << "tick " << n << " still reads down";
        frames(1);
        EXPECT_TRUE(keatas()) << "tick " << n + 1 << " reads up";
        frames(n - 1);
        EXPECT_TRUE(keatas());
        frames(1);
        EXPECT_FALSE(keatas());
    }
}

TEST_F(HoveringTest, AnEnemyTravelsAboutItsVerticalSpeedTimesThePhaseLength) {
    startEnemy("geraklalat", "[0, 0, 0]", 0.0f, 2.0f);
    // At the origin the first tick stays put (its target is the point itself); then 2 / 60
    // down for each of 43 frames and up again for 43.
    EXPECT_EQ(where(), (Vec3{0.0f, 0.0f, 0.0f}));
    frames(43);
    EXPECT_NEAR(where().y, -43 * 2.0f / 60.0f, 1e-4);
    frames(43);
    EXPECT_NEAR(where().y, 0.0f, 1e-4);
}

TEST_F(HoveringTest, AStepLargerThanTheReachLandsOnTheTarget) {
    // Drift 1 a frame, then a step that always reaches the target: the object lands on the
    // target that the tick before set from where it stood after that tick's own step.
    for (const char* type : {"geeraklaba", "geraklalat", "geraklalat2"}) {
        SCOPED_TRACE(type);
        startEnemy(type, "[5, 0, 0]", 60.0f, 60.0f * 100.0f);
        EXPECT_EQ(where(), (Vec3{0.0f, 0.0f, 0.0f})) << "the first step lands on (0, 0)";
        frames(1);
        EXPECT_EQ(where(), (Vec3{0.0f, -7.0f, 0.0f}));
        frames(1);
        EXPECT_EQ(where(), (Vec3{0.0f, -14.0f, 0.0f}));
    }
}

TEST_F(HoveringTest, ASpawnedCopyEndsAtZeroDepth) {
    startScene(R"({"scene": 1, "objects": [
        {"name": "Spawner", "components": [{"type": "spawner", "what": "fly", "at": [3, 2], "z": -5}]}]})",
               {{"fly.json", R"({"objects": [{"name": "Fly", "position": [0, 0, 9],
                   "components": [{"type": "geraklalat", "speed": 1, "kecepatan": 1}]}]})"}});
    call("Spawner", "spawner", "Spawn");
    frames(1);  // spawned by the action, the copy starts and ticks in the same frame
    ASSERT_TRUE(named("Fly"));
    EXPECT_LT(named("Fly").position().x, 3.0f);
    EXPECT_EQ(named("Fly").position().z, 0.0f) << "spawned at -5, its template at 9";
}

TEST_F(HoveringTest, EnemiesStandStillWhileTimeIsFrozen) {
    for (const char* type : {"geeraklaba", "geraklalat", "geraklalat2"}) {
        SCOPED_TRACE(type);
        startEnemy(type, "[20, -3, 0]", 1.0f, 1.0f);
        frames(10);
        const Vec3 before = where();
        program->setTimeScale(0.0f);
        frames(300);
        EXPECT_EQ(where(), before);
        program->setTimeScale(1.0f);
        frames(1);
        EXPECT_LT(where().x, before.x);
    }
}

TEST_F(HoveringTest, AFlySpeedsUpAtItsFirstTickAndThenAtShrinkingIntervals) {
    startEnemy("geraklalat", "[0, 0, 0]", 2.0f, 0.0f);
    auto& fly = comp<geraklalat>("Enemy");
    EXPECT_FLOAT_EQ(fly.speed, 2.07f) << "the countdown starts at 0";
    const auto at = speedChanges(fly.speed, 1000);
    // Intervals of 5, 4.95 and 4.9 s, each plus one frame: 301, 298, 295 frames.
    EXPECT_EQ(at, (std::vector<int>{302, 600, 895}));
    EXPECT_FLOAT_EQ(fly.speed, 2.0f + 4 * 0.07f);
}

TEST_F(HoveringTest, TheFlySpeedUpIntervalStopsShrinkingJustBelowItsFloor) {
    startEnemy("geraklalat", "[0, 0, 0]", 0.0f, 0.0f);
    auto& fly = comp<geraklalat>("Enemy");
    int decreases = fly.startTimeBtwSpawn != 5.0f ? 1 : 0;  // the first, at the first tick
    float interval = fly.startTimeBtwSpawn;
    for (int i = 0; i < 60 * 300; ++i) {
        frames(1);
        if (fly.startTimeBtwSpawn != interval) ++decreases;
        interval = fly.startTimeBtwSpawn;
    }
    EXPECT_EQ(decreases, 87);
    EXPECT_LE(fly.startTimeBtwSpawn, 0.65f);
    EXPECT_GT(fly.startTimeBtwSpawn, 0.6f);
}

TEST_F(HoveringTest, TheSecondFlyStopsSpeedingUpOnceAboveSix) {
    struct Case {
        const char* name;
        float speed;
        int increases;
        float last;
    };
    const std::vector<Case> cases = {
        {"first increase above 6", 5.95f, 1, 5.95f + 0.07f},
        {"already above 6", 7.0f, 1, 7.07f},
        // 5.93 + 0.07 is exactly 6 in float: not above, so a second increase follows.
        {"exactly 6 goes on", 5.93f, 2, 6.07f},
        {"several increases", 5.7f, 5, 5.7f + 5 * 0.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEnemy("geraklalat2", "[0, 0, 0]", c.speed, 0.0f);
        auto& fly = comp<geraklalat2>("Enemy");
        if (c.speed == 5.93f) {
            ASSERT_EQ(fly.speed, 6.0f);
            EXPECT_FALSE(fly.normal);
        }
        const auto at = speedChanges(fly.speed, 60 * 60);
        EXPECT_EQ(static_cast<int>(at.size()) + 1, c.increases);
        EXPECT_TRUE(fly.normal);
        EXPECT_NEAR(fly.speed, c.last, 1e-5);
        EXPECT_LT(fly.timeBtwSpawn, -30.0f) << "once normal, the countdown only falls";
    }
}

TEST_F(HoveringTest, TheSpiderNeverSpeedsUpThoughItsCountdownRuns) {
    startEnemy("geeraklaba", "[0, 0, 0]", 2.0f, 0.0f);
    auto& spider = comp<geeraklaba>("Enemy");
    frames(60 * 15 - 1);
    EXPECT_EQ(spider.speed, 2.0f);
    // Expiries at the first tick and after 5, 4.95 and 4.9 s.
    EXPECT_FLOAT_EQ(spider.startTimeBtwSpawn, 5.0f - 4 * 0.05f);
}

}  // namespace
}  // namespace wr::testing
