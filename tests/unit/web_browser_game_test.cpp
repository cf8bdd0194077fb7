// The browser front end without a browser: the real game and data, a host that records what
// the page would be told to draw and play, and a map for the browser's storage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/save/save_text.hpp"
#include "frontends/web/browser_game.hpp"
#include "frontends/web/key_codes.hpp"
#include "headless_process.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/test_paths.hpp"
#include "state/shared_fields.hpp"

namespace wr::web {
namespace {

// Keeps the stored texts in the fixture, so they outlive a game. Opening a second game on the same
// storage is how the tests reload the page.
class MapStorage final : public TextStorage {
public:
    std::optional<std::string> get(const std::string& name) override {
        const auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    // A refused write still counts in writes and leaves the earlier text as it was, so a test can
    // see both that the game tried and that nothing was lost.
    bool set(const std::string& name, const std::string& text) override {
        ++writes;
        if (full) return false;
        texts[name] = text;
        return true;
    }
    void remove(const std::string& name) override { texts.erase(name); }

    std::map<std::string, std::string> texts;
    bool full = false;
    int writes = 0;
};

// Records calls in two ways. The lists of pictures, pieces, texts and marks are emptied by
// beginFrame and so describe the last drawn frame, while rasterised, the sounds, the pulses and
// the counters build up until a test resets them.
class RecordingHost final : public BrowserHost {
public:
    // The letterbox is kept because sized needs its scale, and the tests use it to turn a button's
    // place on the page into a point on the canvas.
    void beginFrame(const Letterbox& b, Color) override {
        box = b;
        pictures.clear();
        pieces.clear();
        texts.clear();
        marks.clear();
    }
    void picture(const DrawItem& item) override {
        pictures.push_back(item.picture);
        rasterised.insert(sized(item.picture, item.rect.w, item.rect.h));
    }
    // A slice is cut from a picture rasterised at the raster size, so that size is recorded, not
    // the size of the box the slices fill.
    void picturePiece(const DrawItem& item, Vec2 raster, const ScreenRect& source, const ScreenRect& dest) override {
        pieces.push_back({item.picture, item.rect, raster, source, dest});
        rasterised.insert(sized(item.picture, raster.x, raster.y));
    }
    // "name width height" in device pixels, rounded as the page rounds.
    std::string sized(const std::string& name, float w, float h) const {
        // Adding a half and taking the floor rounds halves up: 10 at a scale of 1.25 is 12.5 and
        // becomes 13.
        const auto px = [this](float v) {
            return std::to_string(
                static_cast<long>(std::floor(static_cast<double>(v) * static_cast<double>(box.scale) + 0.5)));
        };
        return name + ' ' + px(w) + ' ' + px(h);
    }
    void text(const DrawItem& item) override { texts.push_back(item.text); }
    void markBand(int shape, const ScreenRect&, float, float, Color) override { marks.push_back(shape); }
    void endFrame() override { ++frames; }
    void soundStart(int, const std::string& clip, bool loop, float) override {
        started.push_back(clip);
        (loop ? music : effects).push_back(clip);
    }
    void soundStop(int) override { ++stops; }
    void soundVolume(int, float) override {}
    void setMuted(bool m) override { muted = m; }
    void setVolumes(int m, int e) override {
        musicVolume = m;
        effectsVolume = e;
    }
    void vibrate(int ms) override { pulses.push_back(ms); }

    struct Piece {
        std::string picture;
        ScreenRect box;  // the item's
        Vec2 raster;
        ScreenRect source;
        ScreenRect dest;
    };
    Letterbox box;
    std::vector<std::string> pictures;
    std::vector<Piece> pieces;
    std::vector<std::string> texts;
    std::vector<int> marks;            // each band's shape: 0 a hazard's square, 1 a pickup's ring
    std::set<std::string> rasterised;  // every picture size drawn since the start
    std::vector<std::string> started;
    std::vector<std::string> music;    // the looped ones
    std::vector<std::string> effects;  // the others
    std::vector<int> pulses;
    int frames = 0;
    int stops = 0;
    bool muted = false;
    // No test expects -1, so a check for volume 0 passes only if the page was really told 0.
    int musicVolume = -1;
    int effectsVolume = -1;
};

class BrowserGameTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so gameDefinition is handed the registry
    // before the components are registered. They are in place by the time a test opens a game.
    BrowserGameTest() { registerGameComponents(registry); }

    // A game on the shared storage, started, its canvas 844 x 390 (a phone held sideways).
    std::unique_ptr<BrowserGame> open() {
        // EXPECT is used here because ASSERT cannot leave a function that returns a value.
        auto game = std::make_unique<BrowserGame>(definition, host, storage, err);
        EXPECT_TRUE(game->start(wr::testing::kSourceDataDir, 7)) << err.str();
        game->resize(844, 390);
        return game;
    }

    // Storage holding a save made by the desktop's writer.
    void seedSave(const Store::Map& values) {
        std::string text;
        std::string problem;
        // Call this before open, since the game reads its save while starting.
        ASSERT_TRUE(writeSaveText(values, text, problem)) << problem;
        storage.texts[kSaveName] = text;
    }

    static Program& programOf(BrowserGame& game) {
        Program* p = game.program();
        // Throwing ends the test with a message, where ASSERT could not be used in a function
        // returning a reference.
        if (!p) throw std::logic_error("the game did not start");
        return *p;
    }

    // Ticks at 60 Hz from `at` for `seconds`, returns the time reached.
    double play(BrowserGame& game, double at, double seconds) {
        // Times are in milliseconds and the length in seconds. The result is the first time not
        // yet ticked, so it can be handed to the next call without repeating a tick: from 0 for
        // 0.04 seconds the ticks fall at 0, 16.7 and 33.3, and about 50 is returned.
        const double end = at + seconds * 1000.0;
        for (; at < end; at += 1000.0 / 60.0) game.tick(at);
        return at;
    }

    // Must stay above definition, whose initialiser uses it.
    ComponentRegistry registry;
    GameDefinition definition = gameDefinition(registry);
    RecordingHost host;
    MapStorage storage;
    std::ostringstream err;
};

TEST_F(BrowserGameTest, RealTimeBecomesFixedFrames) {
    auto game = open();
    Program& program = programOf(*game);
    game->tick(1000.0);
    EXPECT_EQ(program.frameCount(), 1u) << "the first animation frame runs a frame at once";
    EXPECT_EQ(host.frames, 1);
    EXPECT_FALSE(host.pictures.empty()) << "the first picture shows the main menu";

    struct Step {
        double afterMs;
        std::uint64_t frames;  // frames run by this tick
    };
    // Time left over from one tick counts towards the next. The 5 ms run nothing, the 12 ms after
    // them bring the sum to about 17 ms and so past the 16.67 ms of one frame, and 100 ms then
    // hold six. The stall is cut to 250 ms, which is 15 frames.
    const Step steps[] = {
        {1000.0 / 60.0 + 0.01, 1},  // on time
        {5.0, 0},                   // early (a 120 Hz screen): nothing runs
        {12.0, 1},
        {100.0, 6},      // late: several
        {10'000.0, 15},  // a stall: only a quarter of a second is caught up
        {-50.0, 0},      // a clock that goes back runs nothing
    };
    double now = 1000.0;
    for (const Step& s : steps) {
        // The frame count grows for the whole life of the program, so each step compares it with
        // its value just before the tick.
        const std::uint64_t before = program.frameCount();
        now += s.afterMs;
        game->tick(now);
        EXPECT_EQ(program.frameCount() - before, s.frames) << "after " << s.afterMs << " ms";
    }
}

TEST_F(BrowserGameTest, OnlyAChangedPictureIsDrawn) {
    // With the gas key saved the main menu stays; an empty store would move on to the welcome
    // scene.
    seedSave({{"nyawakucing", std::int32_t{3}}, {"gas", std::string("bukandorun")}});
    auto game = open();
    Program& program = programOf(*game);
    double now = play(*game, 0.0, 0.5);
    ASSERT_EQ(program.sceneIndex(), scenes::mainMenu);
    // Taken once the menu has settled. The later counts are all measured from here, so each
    // expected redraw adds exactly one.
    const int atRest = host.frames;
    now = play(*game, now, 2.0);
    EXPECT_EQ(host.frames, atRest) << "the main menu at rest draws nothing for two seconds";

    game->redraw();  // a picture arrived
    now = play(*game, now, 0.1);
    EXPECT_EQ(host.frames, atRest + 1);

    game->resize(390, 844);
    now = play(*game, now, 0.1);
    EXPECT_EQ(host.frames, atRest + 2) << "a new size is drawn once";
    const Letterbox upright = Letterbox::fit(390, 844);
    EXPECT_FLOAT_EQ(host.box.scale, upright.scale);
    EXPECT_FLOAT_EQ(host.box.offsetY, upright.offsetY) << "upright, the page sits between bars above and below";

    // A finger on a button: the next frame shows it pressed.
    const ScreenRect r = *program.findByName("StoryButton").front().def()->rect;
    // The host's box comes from the last drawn frame, so the new size has to be drawn before this
    // point is worked out.
    const Vec2 at = host.box.toOutput({r.x + r.w / 2, r.y + r.h / 2});
    game->pointer(BrowserGame::PointerKind::Down, 3, at.x, at.y);
    play(*game, now, 1.0 / 60.0);
    EXPECT_GT(host.frames, atRest + 2);
}

TEST_F(BrowserGameTest, AFreshStoreTapsThroughTheFirstScenesIntoARun) {
    auto game = open();
    Program& program = programOf(*game);
    double now = play(*game, 0.0, 0.1);
    EXPECT_EQ(program.sceneIndex(), scenes::firstRun);
    // The scenes move on by themselves with time: after these seconds the welcome has given way to
    // the story, and 24 more bring up its last button.
    now = play(*game, now, 7.5);
    EXPECT_EQ(program.sceneIndex(), scenes::story);
    now = play(*game, now, 24.0);
    // The story's last button, tapped where the canvas shows it.
    const Object go = program.findByName("StoryGo").front();
    ASSERT_TRUE(go.active());
    const ScreenRect r = *go.def()->rect;
    const Vec2 at = host.box.toOutput({r.x + r.w / 2, r.y + r.h / 2});
    // The finger goes down and up with no tick between, so a tap shorter than a frame must still
    // press the button.
    game->pointer(BrowserGame::PointerKind::Down, 1, at.x, at.y);
    game->pointer(BrowserGame::PointerKind::Up, 1, at.x, at.y);
    play(*game, now, 0.1);
    EXPECT_EQ(program.sceneIndex(), scenes::run);
    EXPECT_FALSE(host.started.empty()) << "the run's music asks to start";
}

TEST_F(BrowserGameTest, KeysComeByTheirPlaceOnTheKeyboard) {
    struct Case {
        const char* code;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {"Space", Key::Space}, {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down}, {"KeyS", Key::S},
        {"KeyX", Key::X},      {"Escape", Key::Escape}, {"Enter", Key::Return},   {"NumpadEnter", Key::Return},
        {"Tab", std::nullopt}, {"Key", std::nullopt},   {"Keyx", std::nullopt},   {"Digit1", std::nullopt}};
    // The letter codes need exactly one capital after "Key": the bare "Key" and the lower-case
    // "Keyx" give no key.
    for (const Case& c : cases) EXPECT_EQ(keyFromCode(c.code), c.key) << c.code;

    auto game = open();
    EXPECT_TRUE(game->key("Space", true));
    EXPECT_FALSE(game->key("Tab", true)) << "the browser keeps the keys the game does not use";
}

TEST_F(BrowserGameTest, TheKeysArePlayersOwnAndKeptWithHighContrast) {
    double at = 0.0;
    {
        // This game lives in its own block and is gone before the second one opens, so what the
        // second knows can come only from storage.
        auto game = open();
        at = play(*game, at, 0.1);
        Program& program = programOf(*game);
        // Presses and releases a key before a single tick, then returns the keys that frame saw as
        // pressed. A key released this early must still show up in the frame.
        const auto pressed = [&](const char* code) {
            EXPECT_TRUE(game->key(code, true)) << code << " is the game's";
            game->key(code, false);
            at = play(*game, at, 1.0 / 60.0);
            return program.keys().pressed;
        };
        ASSERT_EQ(program.keyBindings.bind(KeyAction::Jump, Key::J).outcome, KeyBindings::Outcome::Bound);
        // The game's code sees the default key of an action, whichever key the player bound: J
        // sets the bit of Space.
        EXPECT_TRUE(pressed("KeyJ").test(static_cast<std::size_t>(Key::Space))) << "J jumps as Space";
        EXPECT_TRUE(pressed("Space").none()) << "Space jumps no more, and stays kept from the page";
        EXPECT_TRUE(pressed("ArrowUp").none());

        program.keyBindings.listen(true);  // the Keys panel waits for a key
        EXPECT_TRUE(pressed("KeyK").none()) << "a key for the panel is not played";
        // While listening is on, the key is kept for takeHeard and does not reach the pressed
        // keys.
        EXPECT_EQ(program.keyBindings.takeHeard(), Key::K);
        program.keyBindings.listen(false);

        program.highContrast = true;
        at = play(*game, at, 0.1);
        ASSERT_TRUE(storage.texts.count(kSettingsName));
        // The three actions that were not rebound are written too, with their default keys.
        EXPECT_NE(storage.texts[kSettingsName].find("jump=J slide=Down skill=X pause=Escape"), std::string::npos)
            << storage.texts[kSettingsName];
    }
    auto again = open();
    EXPECT_EQ(programOf(*again).keyBindings.key(KeyAction::Jump), Key::J);
    EXPECT_TRUE(programOf(*again).highContrast);
}

TEST_F(BrowserGameTest, MuteAndLessMotionAreKeptInTheirOwnStorageEntry) {
    {
        auto game = open();
        game->tick(0.0);
        EXPECT_FALSE(host.muted);
        EXPECT_TRUE(game->key("F8", true));
        game->key("F8", false);
        // F8 and F7 between them switch muted and reducedMotion; no panel has to be open.
        game->key("F7", true);
        // 20 ms after the first tick is more than one frame of 16.67 ms, so this tick runs a
        // frame.
        game->tick(20.0);
        EXPECT_TRUE(host.muted) << "the page is told at once";
        ASSERT_TRUE(storage.texts.count(kSettingsName));
        // The count comes first because indexing the map with a missing name would add an empty
        // entry.
        EXPECT_FALSE(storage.texts.count(kSaveName) && storage.texts[kSaveName].find("muted") != std::string::npos)
            << "settings are not among the game's saved keys";
    }
    // Both games share the host, so the old value is cleared to show that the second game sets it
    // again.
    host.muted = false;
    auto again = open();
    EXPECT_TRUE(programOf(*again).muted);
    EXPECT_TRUE(programOf(*again).reducedMotion);
    EXPECT_TRUE(host.muted) << "a muted player stays muted after a reload";
}

TEST_F(BrowserGameTest, VolumesAndVibrationReachThePage) {
    // The settings entry as a player left it: no music, the effects at 60 %, vibration on.
    Store::Map kept{{"muted", std::int32_t{0}}, {"musicVolume", std::int32_t{0}}, {"effectsVolume", std::int32_t{60}}};
    std::string text;
    std::string problem;
    // The settings entry has the same text format as a save, so the save writer can prepare it.
    ASSERT_TRUE(writeSaveText(kept, text, problem)) << problem;
    storage.texts[kSettingsName] = text;
    seedSave({{"nyawakucing", std::int32_t{3}}, {"gas", std::string("bukandorun")}});
    auto game = open();
    Program& program = programOf(*game);
    // Checked before the first tick: the volumes reach the page during the start.
    EXPECT_EQ(host.musicVolume, 0) << "applied when read";
    EXPECT_EQ(host.effectsVolume, 60);
    double now = play(*game, 0.0, 0.2);
    EXPECT_NE(std::find(host.music.begin(), host.music.end(), "music-menu"), host.music.end())
        << "the menu's tune is music";
    // The entry above held no vibration value, so the 1 shows both its default and that missing
    // settings are filled in when written.
    EXPECT_NE(storage.texts.at(kSettingsName).find("\"vibration\": {\"int\": 1}"), std::string::npos)
        << "every setting written: " << storage.texts.at(kSettingsName);

    program.effectsVolume = 30;  // the panel's minus
    now = play(*game, now, 0.05);
    EXPECT_EQ(host.effectsVolume, 30) << "at once";

    program.requestScene(scenes::run);
    now = play(*game, now, 0.3);
    // A requested scene is loaded by a later frame, not by the request itself, so the arrival is
    // checked before the shared run state is touched.
    ASSERT_EQ(program.sceneIndex(), scenes::run);
    EXPECT_TRUE(host.pulses.empty());
    shared(program).nyawa.health -= 1;  // a hit
    now = play(*game, now, 0.05);
    // Losing one health gives one pulse of 60 ms. The whole list is compared, here and after the
    // second hit, so an extra pulse would show.
    EXPECT_EQ(host.pulses, std::vector<int>{60});
    program.vibration = false;
    shared(program).nyawa.health -= 1;
    play(*game, now, 0.05);
    EXPECT_EQ(host.pulses, std::vector<int>{60}) << "vibration off: no pulse";
}

TEST_F(BrowserGameTest, StartingOverKeepsTheOldSaveAsideAndTheSettings) {
    seedSave({{"nyawakucing", std::int32_t{4}}, {"gas", std::string("bukandorun")}, {"Uangikan", 120.0f}});
    // Copied before the game opens, because the entry itself is rewritten when the player starts
    // over.
    const std::string old = storage.texts.at(kSaveName);
    auto game = open();
    Program& program = programOf(*game);
    double now = play(*game, 0.0, 0.2);
    // Changed from its default so that the end of the test can tell kept settings from reset ones.
    program.musicVolume = 40;
    // A finger on each in turn, as on a phone.
    for (const char* name : {"SettingsButton", "StartOver", "StartOverYes"}) {
        // Each button is looked up and placed just before its tap, after the frames that followed
        // the previous one.
        const ScreenRect r = *program.findByName(name).front().def()->rect;
        const Vec2 at = host.box.toOutput({r.x + r.w / 2, r.y + r.h / 2});
        game->pointer(BrowserGame::PointerKind::Down, 5, at.x, at.y);
        // Frames run between the press and the release, so each is seen in a frame of its own.
        now = play(*game, now, 0.05);
        game->pointer(BrowserGame::PointerKind::Up, 5, at.x, at.y);
        now = play(*game, now, 0.05);
    }
    now = play(*game, now, 0.2);
    EXPECT_EQ(program.sceneIndex(), scenes::firstRun) << "the welcome, as on a first start";
    std::string aside;
    for (const auto& [name, text] : storage.texts) {
        // The end of the name is not fixed, so the copy is found by its beginning; rfind from
        // position 0 matches only there.
        if (name.rfind(std::string(kSaveName) + ".corrupt-", 0) == 0) aside = name;
    }
    ASSERT_FALSE(aside.empty()) << "kept where a damaged save goes";
    EXPECT_EQ(storage.texts.at(aside), old) << "as it was";
    // The save is written anew, without the old Uangikan value. A missing entry would make at
    // throw.
    EXPECT_EQ(storage.texts.at(kSaveName).find("Uangikan"), std::string::npos) << storage.texts.at(kSaveName);
    EXPECT_NE(storage.texts.at(kSettingsName).find("\"musicVolume\": {\"int\": 40}"), std::string::npos)
        << "the settings are the player's and stay";
}

TEST_F(BrowserGameTest, HidingThePageDuringARunPausesIt) {
    seedSave({{"nyawakucing", std::int32_t{3}}, {"gas", std::string("bukandorun")}});
    auto game = open();
    Program& program = programOf(*game);
    // Asks for the run directly, in place of tapping through the menu.
    program.requestScene(scenes::run);
    double now = play(*game, 0.0, 0.2);
    ASSERT_EQ(program.sceneIndex(), scenes::run);
    program.setTimeScale(1.0f);  // past the tutorial
    now = play(*game, now, 0.2);
    game->hidden();
    // The browser stops animation frames while hidden; coming back is a long stall.
    play(*game, now + 60'000.0, 0.1);
    EXPECT_EQ(program.timeScale(), 0.0f);
    // The flag is false while the pause panel is shown, so do not read it as "paused" by its name.
    EXPECT_FALSE(shared(program).pause.ispause) << "the pause panel is up";
}

TEST_F(BrowserGameTest, ProgressIsTheDesktopsDocumentAndSurvivesAReload) {
    seedSave({{"Uangikan", 40.0f}, {"nyawakucing", std::int32_t{3}}, {"gas", std::string("bukandorun")}});
    {
        auto game = open();
        Program& program = programOf(*game);
        EXPECT_EQ(program.store().getFloat("Uangikan", 0), 40.0f);
        play(*game, 0.0, 0.1);
        // Set between frames, so the next frames have to notice the change and write it; nothing
        // here asks for a save.
        program.store().setFloat("Uangikan", 9.0f);
        play(*game, 100.0, 0.05);
        Store::Map read;
        std::string problem;
        // The entry is read while the first game is still open, so the write cannot have come from
        // closing it.
        ASSERT_TRUE(readSaveText(storage.texts.at(kSaveName), keys::all, read, problem)) << problem;
        EXPECT_EQ(std::get<float>(read.at("Uangikan")), 9.0f) << "written at the end of the frame that changed it";
    }
    auto reloaded = open();
    EXPECT_EQ(programOf(*reloaded).store().getFloat("Uangikan", 0), 9.0f);
}

TEST_F(BrowserGameTest, ADamagedSaveIsKeptAsideAndTheGameStartsFromDefaults) {
    // Valid at its start but cut short, as a half-written save would be.
    storage.texts[kSaveName] = "{\"format\": \"whisker-run-save\", \"values\": {";
    auto game = open();
    EXPECT_EQ(programOf(*game).store().values().size(), 0u);
    // Gives the name of the storage entry that holds the copy, not its text.
    const std::string& kept = game->save().corruptCopy();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.rfind(std::string(kSaveName) + ".corrupt-", 0), 0u) << kept;
    EXPECT_EQ(storage.texts.at(kept), "{\"format\": \"whisker-run-save\", \"values\": {") << "kept as it was";
    const std::string said = err.str();
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    // The player's log gets one line about the damage, however much is wrong.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    play(*game, 0.0, 0.1);  // the first-run scene writes the fresh store
    EXPECT_TRUE(storage.texts.count(kSaveName));
}

TEST_F(BrowserGameTest, ADamagedSaveThatCannotBeKeptAsideIsNeverOverwritten) {
    storage.texts[kSaveName] = "not a save";
    // Set before the game opens, since the damaged text would be moved aside during the start.
    storage.full = true;
    auto game = open();
    play(*game, 0.0, 0.5);
    EXPECT_EQ(storage.texts.at(kSaveName), "not a save");
    // With no copy made, saving is turned off for this game, so the frames above leave the only
    // copy of the old text alone.
    EXPECT_FALSE(game->save().canSave());
}

TEST_F(BrowserGameTest, FullStorageIsSaidOnceAndTheSaveIsOfferedAgain) {
    storage.full = true;
    auto game = open();
    play(*game, 0.0, 1.0);  // the first-run scene changes the store: every frame offers it again
    // Refused tries count too. About 60 frames run in this second, so more than 10 tries show that
    // the game goes on offering the save.
    EXPECT_GT(storage.writes, 10);
    const std::string said = err.str();
    // Every refused write would add a line if each were reported; two lines mean one report for
    // each entry.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "one for the save, one for the settings: " << said;
    storage.full = false;
    // Nothing has to be restarted: the waiting save goes through within the next frames.
    play(*game, 1000.0, 0.05);
    EXPECT_TRUE(storage.texts.count(kSaveName)) << "saved once the storage takes it";
}

TEST_F(BrowserGameTest, PlatesComeAsNineSlicesThatTileTheirBox) {
    seedSave({{"gas", std::string("bukandorun")}});  // past the first-run scene: the main menu stays
    auto game = open();
    game->tick(1000.0);
    ASSERT_FALSE(host.pieces.empty()) << "the main menu's caption plates are sliced";
    EXPECT_EQ(std::count(host.pictures.begin(), host.pictures.end(), "plate"), 0)
        << "a sliced picture is not drawn whole as well";
    // Slices are grouped by the rectangle they fill, so each plate on the screen is added up on
    // its own.
    std::map<std::tuple<float, float, float, float>, float> covered;  // box -> area of its pieces
    for (const RecordingHost::Piece& p : host.pieces) {
        EXPECT_TRUE(p.picture == "plate" || p.picture == "button-wide") << p.picture;
        // The slice must lie inside the rasterised picture. The 0.001 on the far edges allows for
        // float rounding.
        EXPECT_GE(p.source.x, 0.0f);
        EXPECT_GE(p.source.y, 0.0f);
        EXPECT_LE(p.source.x + p.source.w, p.raster.x + 1e-3f);
        EXPECT_LE(p.source.y + p.source.h, p.raster.y + 1e-3f);
        EXPECT_GE(p.dest.x, p.box.x - 1e-3f);
        EXPECT_LE(p.dest.x + p.dest.w, p.box.x + p.box.w + 1e-3f);
        covered[{p.box.x, p.box.y, p.box.w, p.box.h}] += p.dest.w * p.dest.h;
    }
    for (const auto& [box, area] : covered) {
        const auto [x, y, w, h] = box;
        // A gap would leave the sum short and an overlap would make it too large. The allowance
        // follows the size: a box of 200 x 50 covers 10000 and may be off by 1.
        EXPECT_NEAR(area, w * h, w * h * 1e-4f) << "the pieces of the plate at " << x << ", " << y;
    }
}

TEST_F(BrowserGameTest, TheFirstSceneIsSettledBeforeTheFirstTickWhichDrawsIt) {
    struct Case {
        const char* what;
        bool fresh;
        int scene;
    };
    const Case cases[] = {{"a fresh store: the menu opens the welcome at once", true, scenes::firstRun},
                          {"a store past the welcome", false, scenes::mainMenu}};
    for (const Case& c : cases) {
        // Both cases use the fixture's one storage, so the first game's save must not reach the
        // second.
        storage.texts.clear();
        if (!c.fresh) seedSave({{"gas", std::string("bukandorun")}});
        host.frames = 0;
        auto game = open();
        EXPECT_EQ(game->sceneShown(), scenes::mainMenu) << c.what << ": loaded by the first frame";
        // Runs the scene change ahead of the first tick without drawing: with a fresh store the
        // shown scene goes from the main menu to the welcome, and with the gas key saved it stays.
        game->settleFirstScene();
        EXPECT_EQ(game->sceneShown(), c.scene) << c.what;
        EXPECT_EQ(host.frames, 0) << c.what << ": nothing is drawn before the first tick";
        // Taken after settling. Without settling, the first tick would run a frame at once; here
        // it must add none and still draw one picture.
        const std::uint64_t frames = programOf(*game).frameCount();
        game->tick(1000.0);
        EXPECT_EQ(host.frames, 1) << c.what;
        EXPECT_EQ(programOf(*game).frameCount(), frames) << c.what << ": the first tick only draws";
        EXPECT_EQ(programOf(*game).sceneIndex(), c.scene) << c.what;
    }
}

TEST_F(BrowserGameTest, EachScenesPicturesComeAtTheDevicePixelsThePageRasterisesThemAt) {
    // "name width height" of each line, without the tint (the hero's hit flash is a tint of
    // its own making).
    const auto sizesOf = [](const std::string& lines) {
        // Each line holds a name and five numbers. All six are read to stay in step, and the last
        // three, the tint, are dropped. A set makes sizes that differ only by tint count once.
        std::set<std::string> out;
        std::istringstream in(lines);
        std::string name;
        long w = 0, h = 0;
        int r = 0, g = 0, b = 0;
        while (in >> name >> w >> h >> r >> g >> b)
            out.insert(name + ' ' + std::to_string(w) + ' ' + std::to_string(h));
        return out;
    };
    // The second canvas is twice the first in both directions, so sizes listed for a fixed scale
    // would fail on it.
    for (const auto& [width, height] : {std::pair{844, 390}, std::pair{1688, 780}}) {
        host.rasterised.clear();
        storage.texts.clear();  // a fresh store: the welcome comes first
        auto game = open();
        // open has already set 844 x 390, so the size wanted is set again before any list is asked
        // for.
        game->resize(width, height);
        std::set<std::string> listed;
        double now = 0.0;
        // Through the first-run scene and the story into the run's first seconds.
        for (int step = 0; step < 60 * 36; ++step, now += 1000.0 / 60.0) {
            // The list is taken before each tick, for the scene shown at that moment, and the
            // lists are gathered over the whole run. sceneShown may be negative, and then there is
            // nothing to list.
            if (const int scene = game->sceneShown(); scene >= 0) {
                for (const std::string& s : sizesOf(game->scenePictureLines(scene))) listed.insert(s);
            }
            game->tick(now);
            const std::vector<Object> go = programOf(*game).findByName("StoryGo");
            // Tries once a second, at steps 0, 60, 120 and so on, and taps only when the story's
            // button exists and is active.
            if (step % 60 == 0 && !go.empty() && go.front().active()) {
                const ScreenRect r = *go.front().def()->rect;
                const Vec2 at = host.box.toOutput({r.x + r.w / 2, r.y + r.h / 2});
                game->pointer(BrowserGame::PointerKind::Down, 1, at.x, at.y);
                game->pointer(BrowserGame::PointerKind::Up, 1, at.x, at.y);
            }
        }
        EXPECT_EQ(programOf(*game).sceneIndex(), scenes::run);
        // The check goes one way: what was drawn must have been listed, but a listed size need not
        // have been drawn in these 36 seconds.
        for (const std::string& drawn : host.rasterised)
            EXPECT_TRUE(listed.count(drawn)) << drawn << " on a canvas of " << width << " x " << height;
    }
    EXPECT_TRUE(open()->scenePictureLines(99).empty()) << "no such scene";
}

TEST_F(BrowserGameTest, PicturesWrittenIntoTheArtFolderLaterAreListedOnceTheGameIsTold) {
    // The page's data package may leave pictures out and write them in after the start.
    namespace fs = std::filesystem;
    wr::testing::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path data = dir.path() / "data";
    // The test moves files about, so it works on a copy and leaves the source data as it is.
    fs::copy(wr::testing::kSourceDataDir, data, fs::copy_options::recursive);
    const fs::path art = dir.path() / "art";
    // Moves the pictures out of the data folder. An empty folder takes their place, so the game
    // starts with the folder there but no files in it.
    fs::rename(data / "art", art);
    fs::create_directory(data / "art");
    // The list to reach in the end, from the full data. It is made on a canvas of 844 x 390, so
    // the second game must use the same size for the two to be comparable.
    const std::string whole = open()->scenePictureLines(scenes::run);
    BrowserGame game(definition, host, storage, err);
    ASSERT_TRUE(game.start(data, 7)) << err.str();
    game.resize(844, 390);
    const std::string without = game.scenePictureLines(scenes::run);
    EXPECT_NE(without, whole) << "without their files, sliced plates and pictures components name are not known";
    for (const auto& file : fs::directory_iterator(art))
        fs::copy_file(file.path(), data / "art" / file.path().filename());
    // The files are in place now, yet the answer stays the same, because the names found earlier
    // are kept.
    EXPECT_EQ(game.scenePictureLines(scenes::run), without) << "the folder is listed once";
    // Makes the game look at the folder again; call it after the files are written, not before.
    game.artAdded();
    EXPECT_EQ(game.scenePictureLines(scenes::run), whole);
}

}  // namespace
}  // namespace wr::web
