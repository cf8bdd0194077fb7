// The frame loop every front end runs, through a host that records what it is asked to do and
// a clock the test sets: the real game and data, its settings and progress kept in memory.
// The browser's own tests (web_browser_game_test.cpp) go through the same loop with the
// browser's options; these try what the desktop's options add.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/save/save_slot.hpp"
#include "engine/session/game_loop.hpp"
#include "engine/session/host.hpp"
#include "game/register_components.hpp"
#include "run/input_rules.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

class MemorySlot final : public SaveSlot {
public:
    explicit MemorySlot(Store::Map kept = {}) : values(std::move(kept)) {}
    LoadResult load(Store& store, std::ostream&) override {
        store.replaceAll(values);
        return values.empty() ? LoadResult::Missing : LoadResult::Loaded;
    }
    bool save(const Store& store, std::ostream&) override {
        values = store.values();
        ++saves;
        return true;
    }

    Store::Map values;
    int saves = 0;
};

class RecordingHost final : public Host {
public:
    double nowMs() override { return now; }
    OutputSize outputSize() override { return {1280, 720}; }
    void draw(const DrawList&, const Letterbox&) override {
        ++draws;
        lastDrawMs = now;
    }
    void playSounds(const SoundPlan::Decisions& d) override {
        for (const SoundPlan::Start& s : d.starts) started.push_back(s.clip);
    }
    void applySettings(const Program& program) override { appliedMute.push_back(program.muted); }

    double now = 0.0;
    int draws = 0;
    double lastDrawMs = 0.0;
    std::vector<std::string> started;
    std::vector<bool> appliedMute;
};

class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() { registerGameComponents(registry); }

    // A loop on a store past the first run (the main menu comes first), started.
    std::unique_ptr<GameLoop> open(LoopOptions options) { return open(options, host); }
    std::unique_ptr<GameLoop> open(LoopOptions options, Host& on) {
        auto loop = std::make_unique<GameLoop>(on, settings, err, options);
        StartOptions start;
        start.dataDir = wr::testing::kSourceDataDir;
        start.save = std::make_shared<MemorySlot>(
            Store::Map{{"nyawakucing", std::int32_t{3}}, {"gas", std::string("bukandorun")}});
        start.seed = 7;
        EXPECT_TRUE(loop->start(definition, start)) << err.str();
        loop->loadSettings();
        return loop;
    }

    // Ticks at 60 Hz for `seconds` from the host's time.
    void play(GameLoop& loop, double seconds) {
        const double end = host.now + seconds * 1000.0;
        for (; host.now < end; host.now += 1000.0 / 60.0) {
            loop.tick();
            lastTickMs = host.now;
        }
    }
    // A tick woken by input at the moment of the last one: no frame is due.
    int tickBetweenFrames(GameLoop& loop) {
        const double next = host.now;
        host.now = lastTickMs;
        const int frames = loop.tick();
        host.now = next;
        return frames;
    }

    ComponentRegistry registry;
    GameDefinition definition{registry, gameInputRules()};
    RecordingHost host;
    MemorySlot settings;
    std::ostringstream err;
    double lastTickMs = 0.0;
};

TEST_F(GameLoopTest, AFrameRunBeforeTheFirstTickStandsForItsFirstFrame) {
    struct Case {
        int framesBefore;  // the desktop runs one before its window opens
        int firstTickRuns;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.framesBefore);
        auto loop = open({});
        int seen = 0;
        loop->beforeFrame = [&](const FrameInput&) { ++seen; };
        for (int i = 0; i < c.framesBefore; ++i) loop->runFrame({});
        EXPECT_LE(loop->secondsUntilDue(), 0.0) << "before the first tick, a frame is due at once";
        EXPECT_EQ(loop->tick(), c.firstTickRuns);
        EXPECT_EQ(host.draws, 1) << "the first tick draws what the frames left";
        host.now += 10.0;
        EXPECT_EQ(loop->tick(), 0);
        EXPECT_NEAR(loop->secondsUntilDue(), 1.0 / 60.0 - 0.010, 1e-9);
        EXPECT_EQ(seen, static_cast<int>(loop->program().frameCount())) << "every frame's input is told";
        host = RecordingHost{};
    }
}

TEST_F(GameLoopTest, AWindowWokenByInputShowsAPressBeforeItsFrame) {
    for (const bool lookEveryTick : {true, false}) {
        SCOPED_TRACE(lookEveryTick);
        host = RecordingHost{};
        auto loop = open({.lookEveryTick = lookEveryTick});
        Program& program = loop->program();
        play(*loop, 0.5);
        ASSERT_EQ(program.sceneIndex(), scenes::mainMenu);
        const int atRest = host.draws;

        const ScreenRect r = *program.findByName("StoryButton").front().def()->rect;
        loop->input().pointerDown(1, {r.x + r.w / 2, r.y + r.h / 2}, program);
        EXPECT_EQ(tickBetweenFrames(*loop), 0);
        EXPECT_EQ(host.draws, atRest + (lookEveryTick ? 1 : 0)) << "the button shows pressed";
        EXPECT_EQ(loop->tick(), 1);
        EXPECT_GE(host.draws, atRest + 1) << "drawn by its frame at the latest";
    }
}

TEST_F(GameLoopTest, AtRestTheScreenIsDrawnAgainOnlyAsOftenAsAsked) {
    struct Case {
        double redrawEvery;
        double seconds;
        int draws;
    };
    const Case cases[] = {{5.0, 4.9, 0}, {5.0, 5.1, 1}, {5.0, 15.1, 3}, {0.0, 15.1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redrawEvery);
        SCOPED_TRACE(c.seconds);
        host = RecordingHost{};
        auto loop = open({.lookEveryTick = true, .redrawEverySeconds = c.redrawEvery});
        play(*loop, 0.5);  // the main menu settles and is drawn at rest
        const int atRest = host.draws;
        play(*loop, (host.lastDrawMs + c.seconds * 1000.0 - host.now) / 1000.0);
        EXPECT_EQ(host.draws - atRest, c.draws);
    }
}

TEST_F(GameLoopTest, SoundsStartedAfreshPlayAtTheNextTickWithoutAFrame) {
    auto loop = open({});
    loop->program().requestScene(scenes::run);
    play(*loop, 0.2);
    ASSERT_FALSE(host.started.empty()) << "the run's music started";
    const std::vector<std::string> playing = host.started;
    host.started.clear();
    ASSERT_EQ(tickBetweenFrames(*loop), 0);
    EXPECT_TRUE(host.started.empty()) << "without a frame, nothing new sounds";

    loop->soundPlan() = SoundPlan{};  // the desktop's audio device just opened
    ASSERT_EQ(tickBetweenFrames(*loop), 0);
    EXPECT_EQ(host.started, playing) << "what sounds now starts from its beginning";
}

// A key's cue leaves for the speaker in the tick whose frame handles the key: the frame the
// key waits for (at most 1/60 s) is its only wait before the audio device.
TEST_F(GameLoopTest, AKeysCueIsPlayedByTheTickOfTheFrameThatHandlesIt) {
    struct Case {
        Key key;
        const char* clip;
    };
    for (const Case c : {Case{Key::Space, "jump"}, Case{Key::Down, "slide"}}) {
        SCOPED_TRACE(c.clip);
        host = RecordingHost{};
        auto loop = open({.lookEveryTick = true});
        loop->program().store().erase(keys::nonaktiftutorial.name);
        loop->program().requestScene(scenes::run);
        play(*loop, 1.5);  // the cat has landed on the street
        host.started.clear();
        loop->input().keyDown(c.key);
        loop->input().keyUp(c.key);
        ASSERT_EQ(tickBetweenFrames(*loop), 0);
        EXPECT_TRUE(host.started.empty()) << "no frame has seen the key yet";
        host.now = lastTickMs + 1000.0 / 60.0;
        ASSERT_EQ(loop->tick(), 1);
        EXPECT_EQ(host.started, std::vector<std::string>{c.clip});
    }
}

// The menus' tune plays on from page to page, and starts again after a run.
TEST_F(GameLoopTest, TheMenusTuneIsStartedOnceAcrossMenuPages) {
    auto loop = open({});
    Program& program = loop->program();
    play(*loop, 0.5);
    ASSERT_EQ(program.sceneIndex(), scenes::mainMenu);
    const auto tuneStarts = [this] { return std::count(host.started.begin(), host.started.end(), "music-menu"); };
    EXPECT_EQ(tuneStarts(), 1);
    for (const char* button : {"InfoButton", "BackButton", "ShopButton"}) {
        loop->input().click(program.findByName(button).front());
        play(*loop, 1.0);
    }
    EXPECT_EQ(program.sceneIndex(), scenes::shopHub);
    EXPECT_EQ(tuneStarts(), 1);
    program.requestScene(scenes::run);
    play(*loop, 0.5);
    program.requestScene(scenes::mainMenu);
    play(*loop, 0.5);
    EXPECT_EQ(tuneStarts(), 2);
}

TEST_F(GameLoopTest, ChangedSettingsAreKeptAndAppliedOnce) {
    auto loop = open({});
    EXPECT_EQ(host.appliedMute, std::vector<bool>{false}) << "applied when read";
    play(*loop, 0.1);
    loop->program().muted = true;  // the front end's key, or a menu's switch
    play(*loop, 0.1);
    EXPECT_EQ(host.appliedMute, (std::vector<bool>{false, true}));
    EXPECT_EQ(settings.saves, 2) << "every setting written at the first start, then the change";
    EXPECT_EQ(std::get<std::int32_t>(settings.values.at("muted")), 1);
    EXPECT_EQ(std::get<std::int32_t>(settings.values.at("musicVolume")), 100);
}

// What a session has come to, in enough detail to tell two apart: the frame, the game time,
// the scene, the time scale, the tasks waiting, every shown object's place and the store.
std::string describe(const Program& program) {
    std::ostringstream out;
    out << "frame " << program.frameCount() << " time " << program.time() << " scene " << program.sceneIndex()
        << " scale " << program.timeScale() << " tasks " << program.pendingTasks() << "\n";
    for (const Object& o : program.objects()) {
        if (!o.active()) continue;
        const Vec3 at = o.position();
        out << o.name() << " " << at.x << " " << at.y << "\n";
    }
    for (const auto& [key, value] : program.store().values()) {
        out << key << "=";
        std::visit([&out](const auto& v) { out << v; }, value);
        out << "\n";
    }
    return out.str();
}

// How a scene is reached before it rests, and the input that ends the rest.
struct RestCase {
    const char* name;
    std::function<void(GameLoop&)> setUp;  // after a first tick
    std::function<void(GameLoop&)> wake;
};

std::vector<RestCase> restCases() {
    const auto press = [](Key k) { return [k](GameLoop& loop) { loop.input().keyDown(k); }; };
    return {
        {"the main menu, then a tap on the story", [](GameLoop&) {},
         [](GameLoop& loop) {
             const ScreenRect r = *loop.program().findByName("StoryButton").front().def()->rect;
             const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
             loop.input().pointerDown(1, at, loop.program());
             loop.input().pointerUp(1, at);
         }},
        {"a paused run, then Escape to go on",
         [](GameLoop& loop) {
             loop.program().requestScene(scenes::run);
             loop.runFrame({});
             loop.program().setTimeScale(1.0f);  // past the tutorial
             loop.input().focusLost();           // the page was hidden: the run pauses
         },
         press(Key::Escape)},
    };
}

TEST_F(GameLoopTest, AStillMenuAndAPausedRunRestButARunningRunNever) {
    for (const RestCase& c : restCases()) {
        SCOPED_TRACE(c.name);
        host.now = 0.0;
        auto loop = open({});
        loop->tick();
        c.setUp(*loop);
        play(*loop, 1.0);
        const double rest = loop->restSeconds();
        EXPECT_GT(rest, 1.0) << "nothing can change: the page may sleep";
        EXPECT_LE(rest, GameLoop::kLongestRestSeconds);
        host.now += 1.0;
        loop->tick();
        c.wake(*loop);
        EXPECT_EQ(loop->restSeconds(), 0.0) << "input waits: no rest before its frame";
    }
    host.now = 0.0;
    auto loop = open({});
    loop->program().requestScene(scenes::run);
    loop->tick();
    loop->program().setTimeScale(1.0f);
    for (int i = 0; i < 120; ++i) {
        host.now += 1000.0 / 60.0;
        loop->tick();
        ASSERT_EQ(loop->restSeconds(), 0.0) << "a running run moves on every frame (tick " << i << ")";
    }
}

TEST_F(GameLoopTest, ARestComesToTheSameGameAsTickingEveryFrame) {
    constexpr double kFrameMs = 1000.0 / 60.0;
    constexpr int kRestFrames = 600;  // 10 s
    for (const RestCase& c : restCases()) {
        SCOPED_TRACE(c.name);
        RecordingHost everyFrame;
        RecordingHost resting;
        auto a = open({}, everyFrame);
        auto b = open({}, resting);
        for (GameLoop* loop : {a.get(), b.get()}) {
            loop->tick();
            c.setUp(*loop);
        }
        // The first one ticks on every animation frame; the second sleeps whenever it may, is
        // woken by its rest's end (at no particular moment) and by the input, which comes at
        // the same animation frame for both. The animation frames come a little after the
        // game's frames are due (as a browser's do), not on the edge between two.
        constexpr double kPhaseMs = 5.0;
        const double wakeAt = kFrameMs * (60 + kRestFrames) + kPhaseMs;
        int rests = 0;
        for (int i = 1; i < 60 + kRestFrames; ++i) {
            everyFrame.now = kFrameMs * i + kPhaseMs;
            a->tick();
        }
        everyFrame.now = wakeAt;
        while (resting.now < wakeAt) {
            const double rest = b->restSeconds();
            if (rest > 0) ++rests;
            resting.now = std::min(wakeAt, resting.now + (rest > 0 ? rest * 1000.0 + 3.7 : kFrameMs));
            if (resting.now < wakeAt) b->tick();
        }
        EXPECT_GE(rests, 2) << "the ten seconds were slept in rests of at most " << GameLoop::kLongestRestSeconds
                            << " s";
        c.wake(*a);
        c.wake(*b);
        a->tick();
        b->tick();
        EXPECT_EQ(describe(b->program()), describe(a->program())) << "at the input's frame";
        EXPECT_EQ(b->program().frameCount(), a->program().frameCount());
        for (int i = 1; i <= 120; ++i) {
            everyFrame.now = resting.now = kFrameMs * (60 + kRestFrames + i) + kPhaseMs;
            a->tick();
            b->tick();
        }
        EXPECT_EQ(describe(b->program()), describe(a->program())) << "two seconds on";
    }
}

TEST_F(GameLoopTest, OversleepingARestIsAStallAndCatchesUpAQuarterSecond) {
    host.now = 0.0;
    auto loop = open({});
    loop->tick();
    play(*loop, 1.0);
    const double rest = loop->restSeconds();
    ASSERT_GT(rest, 1.0);
    const std::uint64_t before = loop->program().frameCount();
    host.now = lastTickMs + rest * 1000.0 + 60'000.0;  // a hidden tab's timer fires a minute late
    loop->tick();
    const auto ran = static_cast<double>(loop->program().frameCount() - before);
    EXPECT_NEAR(ran, (rest + FrameClock::kMostCaughtUp) * 60.0, 1.0);
}

}  // namespace
}  // namespace wr
