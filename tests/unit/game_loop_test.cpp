// The frame loop every front end runs, through a host that records what it is asked to do and
// a clock the test sets: the real game and data, its settings and progress kept in memory.
// The browser's own tests (web_browser_game_test.cpp) go through the same loop with the
// browser's options; these try what the desktop's options add.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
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
    std::unique_ptr<GameLoop> open(LoopOptions options) {
        auto loop = std::make_unique<GameLoop>(host, settings, err, options);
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
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(std::get<std::int32_t>(settings.values.at("muted")), 1);
}

}  // namespace
}  // namespace wr
