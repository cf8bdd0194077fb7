// The timed spawners: countdowns and their shrinking intervals, the permission tasks and the
// late first spawn, the members that act on their first tick, the 3-second shows, the tunnel
// sound, the random draw, frozen game time, the schedule at the fast speeds, and the scene
// data they refuse.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/register_components.hpp"
#include "obstacles/panggilterowongan.hpp"
#include "obstacles/register_obstacles.hpp"
#include "obstacles/spawnlaba.hpp"
#include "obstacles/spawnrandom.hpp"
#include "obstacles/spawntanah.hpp"
#include "engine/runtime/sound.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

const std::vector<DataText> kTemplates = {
    {"templates/copy.json", R"({"objects": [{"name": "Copy"}]})"},
    {"templates/a.json", R"({"objects": [{"name": "A"}]})"},
    {"templates/b.json", R"({"objects": [{"name": "B"}]})"},
    {"templates/c.json", R"({"objects": [{"name": "C"}]})"},
};

// The object that transisi and transisi2 show, hidden at the start.
const std::string kPanel = R"({"name": "Panel", "active": false})";

std::string sceneOf(const std::string& objects) { return R"({"scene": 1, "objects": [)" + objects + "]}"; }

// One spawner object named "S" carrying `component` (a component's JSON).
std::string spawner(const std::string& component, const std::string& position = "[0, 0, 0]") {
    return R"({"name": "S", "position": )" + position + R"(, "components": [)" + component + "]}";
}

class SpawnersTest : public ProgramFixture {
protected:
    SpawnersTest() { registerObstacleComponents(registry); }

    void start(const std::string& objects) { startScene(sceneOf(objects), kTemplates); }

    std::size_t copies(const std::string& name = "Copy") const { return program->findByName(name).size(); }
    bool panelShown() const { return named("Panel").activeSelf(); }
    std::uint64_t frame() const { return program->frameCount(); }

    // What the spawner has done so far: copies made plus times the panel went from hidden to
    // shown, sampled once per frame.
    struct Watch {
        std::size_t acts = 0;
        bool wasShown = false;
    };
    std::size_t acts(Watch& w) const {
        const bool shown = !program->findByName("Panel").empty() && panelShown();
        if (shown && !w.wasShown) ++w.acts;
        w.wasShown = shown;
        return w.acts + copies();
    }

    // Runs frames up to frame `last` and gives the frames in which the spawner acted,
    // counting the frames already run (the first frame of the scene is frame 1).
    std::vector<std::uint64_t> actFrames(std::uint64_t last, const std::function<void()>& eachFrame = {}) {
        std::vector<std::uint64_t> out;
        Watch w;
        std::size_t seen = 0;
        for (std::uint64_t f = frame();; f = frame()) {
            const std::size_t now = acts(w);
            for (; seen < now; ++seen) out.push_back(f);
            if (eachFrame) eachFrame();
            if (f >= last) break;
            frames(1);
        }
        return out;
    }
};

// Frames between successive entries.
std::vector<std::uint64_t> gaps(const std::vector<std::uint64_t>& at) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 1; i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
    return out;
}

TEST_F(SpawnersTest, ShrinkingIntervalStopsAtItsFloorAndStaysThere) {
    struct Case {
        const char* name;
        std::string values;              // startTimeBtwSpawn, decreaseTime, mintime as the scene sets them
        std::vector<float> loaded;       // interval loaded at each spawn
        std::vector<std::uint64_t> gap;  // frames from each spawn to the next: the interval plus one
    };
    const std::vector<Case> cases = {
        {"two seconds down by a tenth to the default floor",
         R"("startTimeBtwSpawn": 2, "decreaseTime": 0.1)",
         {2.0f, 1.9f, 1.8f, 1.7f, 1.6f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.6f, 0.6f},
         {121, 115, 109, 103, 97, 91, 85, 79, 73, 67, 61, 55, 49, 43, 37, 37}},
        {"a floor the scene sets",
         R"("startTimeBtwSpawn": 1, "decreaseTime": 0.3, "mintime": 0.5)",
         {1.0f, 0.7f, 0.4f, 0.4f, 0.4f},
         {61, 43, 25, 25}},
        {"already below the floor",
         R"("startTimeBtwSpawn": 0.5, "decreaseTime": 0.1)",
         {0.5f, 0.5f, 0.5f, 0.5f},
         {31, 31, 31}},
        {"on the floor: only a larger interval shrinks",
         R"("startTimeBtwSpawn": 0.65, "decreaseTime": 0.1)",
         {0.65f, 0.65f, 0.65f},
         {40, 40}},
    };
    for (const std::string type : {"spawnlaba", "spawntanah"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(type + ": " + c.name);
            start(spawner(R"({"type": ")" + type + R"(", "obstacle": "copy", "panggilawal": 0.5, )" + c.values + "}"));
            std::vector<float> loaded;
            const auto countdown = [&] {
                return type == "spawnlaba" ? comp<spawnlaba>("S").timeBtwSpawn : comp<spawntanah>("S").timeBtwSpawn;
            };
            std::size_t seen = 0;
            const std::vector<std::uint64_t> at = actFrames(2000, [&] {
                if (copies() > seen && loaded.size() < c.loaded.size()) loaded.push_back(countdown());
                seen = copies();
            });
            ASSERT_GE(at.size(), c.loaded.size());
            EXPECT_EQ(at.front(), 32u) << "0.5 s after the first tick, one frame later";
            ASSERT_EQ(loaded.size(), c.loaded.size());
            for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_NEAR(loaded[i], c.loaded[i], 1e-5) << "spawn " << i;
            std::vector<std::uint64_t> first = gaps(at);
            first.resize(c.gap.size());
            EXPECT_EQ(first, c.gap);
            const std::vector<std::uint64_t> all = gaps(at);
            for (std::size_t i = c.gap.size(); i < all.size(); ++i) EXPECT_EQ(all[i], c.gap.back()) << "for good";
        }
    }
}

TEST_F(SpawnersTest, FirstActionComesOnTheTickAfterTheDelayThenAFullIntervalLater) {
    struct Case {
        const char* type;
        std::string component;
        std::uint64_t first;
        std::uint64_t second;
    };
    // The first tick (frame 1) starts a 1 s permission task; it runs at the end of frame 61,
    // so the first spawn is in frame 62 although the countdown has been out since frame 1.
    const std::vector<Case> cases = {
        {"spawnlaba", R"({"type": "spawnlaba", "obstacle": "copy", "startTimeBtwSpawn": 0.5, "panggilawal": 1})", 62,
         93},
        {"spawntanah", R"({"type": "spawntanah", "obstacle": "copy", "startTimeBtwSpawn": 0.5, "panggilawal": 1})", 62,
         93},
        {"terowonganCall", R"({"type": "terowonganCall", "obstacle": "copy", "audio": "Sound", "startTimeBtwSpawn": 0.5,
                               "panggilawal": 1})",
         62, 93},
        // Its only permission task starts in the start step, which runs before frame 1's game
        // time advances: the task ends with frame 60.
        {"spawnrandom", R"({"type": "spawnrandom", "objects": ["copy"], "startTimeBtwSpawn": 0.5, "panggilawal": 1})",
         61, 92},
        // Shown for 3 s each time: an interval of 4 s lets the second show be seen.
        {"transisi2", R"({"type": "transisi2", "obstacle": "Panel", "startTimeBtwSpawn": 4, "panggilawal": 1})", 62,
         303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        start(spawner(c.component) + ", " + kPanel + R"(, {"name": "Sound", "active": false})");
        frames(static_cast<int>(c.first) - 2);
        ASSERT_EQ(frame(), c.first - 1);
        Watch none;
        EXPECT_EQ(acts(none), 0u) << "nothing before the permission";
        const std::vector<std::uint64_t> at = actFrames(c.second);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[0], c.first);
        EXPECT_EQ(at[1], c.second);
    }
}

TEST_F(SpawnersTest, CountdownOfAGatedMemberFallsWithoutBoundWhileItWaits) {
    start(spawner(R"({"type": "spawnlaba", "obstacle": "copy", "startTimeBtwSpawn": 0.5, "panggilawal": 10})"));
    frames(599);  // frame 600: ten seconds of ticks, each lowering the countdown
    const spawnlaba& s = comp<spawnlaba>("S");
    EXPECT_FALSE(s.panggil);
    EXPECT_NEAR(s.timeBtwSpawn, -10.0f, 1e-3);
    frames(1);  // the task started in frame 1 ends with frame 601, after its ticks
    EXPECT_TRUE(s.panggil);
    EXPECT_EQ(copies(), 0u);
    frames(1);
    EXPECT_EQ(copies(), 1u) << "far below 0: at once";
    EXPECT_FLOAT_EQ(s.timeBtwSpawn, 0.5f);
}

TEST_F(SpawnersTest, UngatedMembersActOnTheirFirstTick) {
    for (const std::string component : {R"({"type": "spawntanahbenar", "obstacle": "copy", "startTimeBtwSpawn": 5})",
                                        R"({"type": "transisi", "obstacle": "Panel", "startTimeBtwSpawn": 5})"}) {
        SCOPED_TRACE(component);
        start(spawner(component) + ", " + kPanel);
        EXPECT_EQ(actFrames(302), (std::vector<std::uint64_t>{1, 302}));
    }
}

TEST_F(SpawnersTest, TransisiHidesThreeSecondsAfterEachShowEvenWhenShownAgainMeanwhile) {
    struct Case {
        const char* name;
        float interval;
        std::map<std::uint64_t, bool> shownAfter;  // frame -> panel shown at its end
    };
    const std::vector<Case> cases = {
        {"longer than the show",
         5.0f,
         {{1, true}, {180, true}, {181, false}, {301, false}, {302, true}, {481, true}, {482, false}}},
        // Shows in frames 1, 122, 243, 364; hides at the end of 181, 302, 423: the show in
        // 243 is cut short by the hide started in 122.
        {"shorter than the show",
         2.0f,
         {{1, true},
          {122, true},
          {180, true},
          {181, false},
          {242, false},
          {243, true},
          {301, true},
          {302, false},
          {363, false},
          {364, true},
          {422, true},
          {423, false}}},
    };
    for (const std::string type : {"transisi", "transisi2"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(type + ": " + c.name);
            // transisi2 with no delay: its first tick's permission task runs at the end of
            // frame 2, so everything comes two frames later.
            const std::uint64_t shift = type == "transisi2" ? 2 : 0;
            start(spawner(R"({"type": ")" + type + R"(", "obstacle": "Panel", "startTimeBtwSpawn": )" +
                          std::to_string(c.interval) + (type == "transisi2" ? R"(, "panggilawal": 0})" : "}")) +
                  ", " + kPanel);
            for (const auto& [f, shown] : c.shownAfter) {
                frames(static_cast<int>(f + shift - frame()));
                EXPECT_EQ(panelShown(), shown) << "frame " << f + shift;
            }
        }
    }
}

TEST_F(SpawnersTest, TunnelSoundRunsSixtyFiveSecondsAndTheEarliestPendingOffWins) {
    start(spawner(R"({"type": "terowonganCall", "obstacle": "copy", "audio": "Tunnel", "startTimeBtwSpawn": 30,
                      "panggilawal": 0.5})") +
          R"(, {"name": "Tunnel", "active": false, "sound": {"clip": "tunnel", "loop": true}})");
    const Object tunnel = named("Tunnel");
    // Spawns come in frames 32, 1833, 3634, 5435, 7236 (30 s plus one frame apart); each
    // starts a 65 s (3900 frames) off.
    struct Mark {
        std::uint64_t frame;
        std::size_t copies;
        bool playing;
        std::uint32_t starts;
    };
    const std::vector<Mark> marks = {
        {31, 0, false, 0},   {32, 1, true, 1},    {1833, 2, true, 1},  // already on: not started again
        {3931, 3, true, 1},  {3932, 3, false, 1},                      // 65 s after the first spawn
        {5434, 3, false, 1}, {5435, 4, true, 2},                       // the next spawn finds it off
        {5732, 4, true, 2},  {5733, 4, false, 2},  // the off of the spawn in 1833, though it was switched on in 5435
        {7236, 5, true, 3},  {7533, 5, true, 3},  {7534, 5, false, 3},  // the off of 3634
    };
    for (const Mark& m : marks) {
        frames(static_cast<int>(m.frame - frame()));
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        EXPECT_EQ(copies(), m.copies);
        EXPECT_EQ(tunnel.activeSelf(), m.playing);
        EXPECT_EQ(tunnel.sound()->playing, m.playing);
        EXPECT_EQ(tunnel.sound()->starts, m.starts);
    }
}

TEST_F(SpawnersTest, RandomSpawnerDrawsEachTemplateAlikeAndIndependently) {
    // An interval under one frame: a spawn every second frame.
    start(spawner(R"({"type": "spawnrandom", "objects": ["a", "b", "c"], "startTimeBtwSpawn": 0.01,
                      "panggilawal": 0.1})"));
    std::vector<char> drawn;
    std::map<char, std::size_t> had = {{'A', 0}, {'B', 0}, {'C', 0}};
    while (drawn.size() < 3000) {
        frames(1);
        int made = 0;
        for (auto& [name, n] : had) {
            const std::size_t now = copies(std::string(1, name));
            if (now > n) drawn.push_back(name);
            made += static_cast<int>(now - n);
            n = now;
        }
        ASSERT_LE(made, 1) << "at most one spawn per tick";
    }
    std::map<char, int> count;
    int repeats = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ++count[drawn[i]];
        if (i > 0 && drawn[i] == drawn[i - 1]) ++repeats;
    }
    EXPECT_EQ(count.size(), 3u);
    for (const auto& [name, n] : count) EXPECT_NEAR(n, 1000, 100) << name;
    EXPECT_NEAR(repeats, 1000, 120) << "successive draws are independent";
}

TEST_F(SpawnersTest, RandomSpawnerHiddenBeforeItsPermissionNeverSpawnsWhilePerTickMembersCountAfresh) {
    start(spawner(R"({"type": "spawnrandom", "objects": ["copy"], "startTimeBtwSpawn": 0.5, "panggilawal": 1})") +
          R"(, {"name": "T", "components": [{"type": "spawntanah", "obstacle": "a", "startTimeBtwSpawn": 0.5,
                                              "panggilawal": 1}]})");
    frames(29);  // frame 30
    named("S").hide();
    named("T").hide();
    frames(70);  // frame 100: both hidden past the permission they were waiting for
    named("S").show();
    named("T").show();
    frames(61);  // frame 161: T's new permission task, started in frame 101, runs at its end
    EXPECT_EQ(copies("A"), 0u);
    frames(1);
    EXPECT_EQ(copies("A"), 1u) << "the delay counts from the re-activation";
    frames(1200);
    EXPECT_EQ(copies(), 0u) << "spawnrandom's only permission task ended with the hiding";
    EXPECT_FALSE(comp<spawnrandom>("S").panggil);
}

TEST_F(SpawnersTest, SpawnPointIsTheCurrentPositionExceptForTheSpiderSpawner) {
    struct Case {
        const char* type;
        std::string component;
        Vec3 first;
        Vec3 second;  // after the spawner has moved to (5, -1, 2)
    };
    const std::string rest = R"("obstacle": "copy", "startTimeBtwSpawn": 1, "panggilawal": 0.5)";
    const std::vector<Case> cases = {
        {"spawnlaba", R"({"type": "spawnlaba", )" + rest + "}", {3, 4.06f, 0}, {3, 4.06f, 0}},
        {"spawntanah", R"({"type": "spawntanah", )" + rest + "}", {3, 4, -2}, {5, -1, 2}},
        {"terowonganCall", R"({"type": "terowonganCall", )" + rest + "}", {3, 4, -2}, {5, -1, 2}},
        {"spawntanahbenar",
         R"({"type": "spawntanahbenar", "obstacle": "copy", "startTimeBtwSpawn": 1})",
         {3, 4, -2},
         {5, -1, 2}},
        {"spawnrandom",
         R"({"type": "spawnrandom", "objects": ["copy"], "startTimeBtwSpawn": 1, "panggilawal": 0.5})",
         {3, 4, -2},
         {5, -1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        start(spawner(c.component, "[3, 4, -2]"));
        frames(40);
        const std::vector<Object> one = program->findByName("Copy");
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].position(), c.first);
        named("S").setPosition({5, -1, 2});
        frames(70);
        const std::vector<Object> two = program->findByName("Copy");
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[1].position(), c.second);
    }
}

TEST_F(SpawnersTest, TimeScaleZeroStopsEveryCountdownPermissionAndHide) {
    start(spawner(R"({"type": "spawnlaba", "obstacle": "copy", "startTimeBtwSpawn": 1, "decreaseTime": 0.1,
                      "panggilawal": 0.5})") +
          R"(,
        {"name": "S2", "components": [{"type": "spawntanah", "obstacle": "copy", "startTimeBtwSpawn": 1, "panggilawal": 0.5}]},
        {"name": "S3", "components": [{"type": "spawnrandom", "objects": ["copy"], "startTimeBtwSpawn": 1, "panggilawal": 0.5}]},
        {"name": "S4", "components": [{"type": "spawntanahbenar", "obstacle": "copy", "startTimeBtwSpawn": 1}]},
        {"name": "S5", "components": [{"type": "terowonganCall", "obstacle": "copy", "audio": "Tunnel",
                                        "startTimeBtwSpawn": 1, "panggilawal": 0.5}]},
        {"name": "S6", "components": [{"type": "transisi", "obstacle": "Panel", "startTimeBtwSpawn": 1}]},
        {"name": "S7", "components": [{"type": "transisi2", "obstacle": "Panel2", "startTimeBtwSpawn": 1, "panggilawal": 0.5}]},
        {"name": "Late", "components": [{"type": "spawnlaba", "obstacle": "a", "startTimeBtwSpawn": 1, "panggilawal": 5}]},
        {"name": "Tunnel", "active": false, "sound": {"clip": "tunnel"}},
        {"name": "Panel", "active": false}, {"name": "Panel2", "active": false})");
    frames(99);  // frame 100: everyone has acted, the panels are shown, the tunnel plays
    ASSERT_TRUE(panelShown());
    ASSERT_TRUE(named("Panel2").activeSelf());
    ASSERT_TRUE(named("Tunnel").activeSelf());
    const std::size_t before = copies();
    ASSERT_EQ(before, 10u);  // two from each of the five spawners of copies
    const float countdown = comp<spawnlaba>("S").timeBtwSpawn;
    program->setTimeScale(0.0f);
    frames(600);
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(copies("A"), 0u);
    EXPECT_FALSE(comp<spawnlaba>("Late").panggil) << "no permission while game time stands";
    EXPECT_EQ(comp<spawnlaba>("S").timeBtwSpawn, countdown);
    EXPECT_TRUE(panelShown()) << "the hides wait too";
    EXPECT_TRUE(named("Panel2").activeSelf());
    EXPECT_TRUE(named("Tunnel").activeSelf());
    program->setTimeScale(1.0f);
    frames(300);
    EXPECT_GT(copies(), before) << "and everything goes on afterwards";
    EXPECT_TRUE(comp<spawnlaba>("Late").panggil);
}

TEST_F(SpawnersTest, AtTheFastSpeedsASteadySpawnerKeepsTheScheduleOfNormalSpeed) {
    // At time scale 1 a spawn comes one step after its countdown ran out: the interval plus
    // one 1/60 s step, rounded up to frames. The same holds in game time at 5 and 20, rounded
    // up to their longer frames, so that the run's ground pieces keep their pitch: 0.975 s gives
    // 1 s at every speed (60, 12 and 3 frames), 1.9 s gives 115 steps (115 frames, 23, and 6
    // at 20, where 5.75 frames round up).
    struct Case {
        float interval;
        float scale;
        std::uint64_t gap;  // frames from one spawn to the next
    };
    for (const std::string type : {"spawntanahbenar", "spawnrandom"}) {
        for (const Case c : {Case{0.975f, 1, 60}, Case{0.975f, 5, 12}, Case{0.975f, 20, 3}, Case{1.9f, 1, 115},
                             Case{1.9f, 5, 23}, Case{1.9f, 20, 6}}) {
            SCOPED_TRACE(type + " every " + std::to_string(c.interval) + " s at " + std::to_string(c.scale));
            const std::string interval = std::to_string(c.interval);
            start(spawner(type == "spawnrandom" ? R"({"type": "spawnrandom", "objects": ["copy"], "panggilawal": 0.5,
                                                      "startTimeBtwSpawn": )" +
                                                      interval + "}"
                                                : R"({"type": "spawntanahbenar", "obstacle": "copy",
                                                      "startTimeBtwSpawn": )" +
                                                      interval + "}"));
            program->setTimeScale(c.scale);
            const std::vector<std::uint64_t> at = actFrames(frame() + 12 * c.gap);
            ASSERT_GE(at.size(), 8u);
            const std::vector<std::uint64_t> gap = gaps(at);
            EXPECT_EQ(gap, std::vector<std::uint64_t>(gap.size(), c.gap));
        }
    }
}

TEST_F(SpawnersTest, PanggilterowonganNeverSpawns) {
    start(spawner(R"({"type": "panggilterowongan", "obstacle": "copy", "startTimeBtwSpawn": 1})"));
    frames(1199);  // 20 s, past the 5 s its unstarted permission task would wait
    const panggilterowongan& p = comp<panggilterowongan>("S");
    EXPECT_EQ(copies(), 0u);
    EXPECT_FALSE(p.panggil);
    EXPECT_NEAR(p.timeBtwSpawn, -20.0f, 1e-2) << "falls without bound";
    EXPECT_EQ(program->pendingTasks(), 0u);
}

TEST_F(SpawnersTest, PerTickPermissionTasksStayBoundedRunningAndMergeWhilePaused) {
    start(spawner(R"({"type": "spawnlaba", "obstacle": "copy", "startTimeBtwSpawn": 1, "decreaseTime": 0.1,
                      "panggilawal": 2})") +
          R"(, {"name": "T", "components": [{"type": "transisi2", "obstacle": "Panel", "startTimeBtwSpawn": 1,
                                              "panggilawal": 2}]}, )" +
          kPanel);
    frames(1199);  // 20 s
    // About panggilawal x 60 permission tasks each, plus transisi2's pending hides.
    EXPECT_LE(program->pendingTasks(), 2u * 121u + 3u);
    EXPECT_GE(program->pendingTasks(), 2u * 119u);
    const std::size_t entries = program->taskEntries();
    program->setTimeScale(0.0f);
    frames(3600);  // a paused minute
    EXPECT_LE(program->taskEntries(), entries + 2) << "the starts of a paused stretch are one entry per owner";
    program->setTimeScale(1.0f);
    frames(300);
    EXPECT_LE(program->pendingTasks(), 2u * 121u + 3u) << "and drain once time runs again";
}

// ---------------------------------------------------------------------------------------
// Scene data the spawners refuse, loaded with the game's own registry.

struct BadCase {
    const char* name;
    std::string component;
    const char* type;
    const char* field;
};

TEST(SpawnerSceneData, RefusedWithOneLineNamingFileObjectComponentAndField) {
    ComponentRegistry game;
    registerGameComponents(game);
    const std::vector<BadCase> cases = {
        {"empty random list", R"({"type": "spawnrandom", "objects": [], "startTimeBtwSpawn": 1})", "spawnrandom",
         "objects"},
        {"no random list", R"({"type": "spawnrandom", "startTimeBtwSpawn": 1})", "spawnrandom", "objects"},
        {"laba interval 0", R"({"type": "spawnlaba", "startTimeBtwSpawn": 0})", "spawnlaba", "startTimeBtwSpawn"},
        {"tanah negative interval", R"({"type": "spawntanah", "startTimeBtwSpawn": -1})", "spawntanah",
         "startTimeBtwSpawn"},
        {"random interval 0", R"({"type": "spawnrandom", "objects": ["copy"], "startTimeBtwSpawn": 0})", "spawnrandom",
         "startTimeBtwSpawn"},
        {"tanahbenar interval unset", R"({"type": "spawntanahbenar"})", "spawntanahbenar", "startTimeBtwSpawn"},
        {"tunnel interval 0", R"({"type": "terowonganCall", "startTimeBtwSpawn": 0})", "terowonganCall",
         "startTimeBtwSpawn"},
        {"idle tunnel interval negative", R"({"type": "panggilterowongan", "startTimeBtwSpawn": -0.5})",
         "panggilterowongan", "startTimeBtwSpawn"},
        {"transisi interval 0", R"({"type": "transisi", "startTimeBtwSpawn": 0})", "transisi", "startTimeBtwSpawn"},
        {"transisi2 interval negative", R"({"type": "transisi2", "startTimeBtwSpawn": -2})", "transisi2",
         "startTimeBtwSpawn"},
        {"laba step equal to the default floor",
         R"({"type": "spawnlaba", "startTimeBtwSpawn": 2, "decreaseTime": 0.65})", "spawnlaba", "decreaseTime"},
        {"tanah step above the default floor", R"({"type": "spawntanah", "startTimeBtwSpawn": 2, "decreaseTime": 0.7})",
         "spawntanah", "decreaseTime"},
        {"laba step equal to a set floor",
         R"({"type": "spawnlaba", "startTimeBtwSpawn": 2, "decreaseTime": 0.3, "mintime": 0.3})", "spawnlaba",
         "decreaseTime"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Catalog catalog;
        const LoadReport r =
            loadCatalogFromText({{"scenes/spawners.json", sceneOf(spawner(c.component))}}, kTemplates, game, catalog);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_EQ(r.error.rfind("scenes/spawners.json: ", 0), 0u) << r.error;
        for (const std::string& fragment : {std::string("object \"S\""), "component \"" + std::string(c.type) + "\"",
                                            "field \"" + std::string(c.field) + "\""}) {
            EXPECT_NE(r.error.find(fragment), std::string::npos) << "missing " << fragment << " in: " << r.error;
        }
    }
}

TEST(SpawnerSceneData, ValuesThatKeepTheRulesLoad) {
    ComponentRegistry game;
    registerGameComponents(game);
    const std::string all = R"({"name": "S", "components": [
        {"type": "spawnlaba", "obstacle": "copy", "startTimeBtwSpawn": 2, "decreaseTime": 0.64},
        {"type": "spawntanah", "obstacle": "copy", "startTimeBtwSpawn": 0.3, "decreaseTime": 0.2, "mintime": 0.25},
        {"type": "spawnrandom", "objects": ["a"], "startTimeBtwSpawn": 0.01},
        {"type": "spawntanahbenar", "obstacle": "copy", "startTimeBtwSpawn": 1},
        {"type": "terowonganCall", "obstacle": "copy", "audio": "S", "startTimeBtwSpawn": 30, "panggilawal": 4},
        {"type": "panggilterowongan", "obstacle": "copy", "startTimeBtwSpawn": 1},
        {"type": "transisi", "obstacle": "S", "startTimeBtwSpawn": 1},
        {"type": "transisi2", "obstacle": "S", "startTimeBtwSpawn": 1, "panggilawal": 2}]})";
    Catalog catalog;
    const LoadReport r = loadCatalogFromText({{"scenes/spawners.json", sceneOf(all)}}, kTemplates, game, catalog);
    EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
}  // namespace wr::testing
