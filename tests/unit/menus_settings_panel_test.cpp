// The main menu's settings panel on the real menu: opened by its button, closed by its back
// button or Escape (which first closes the start-over question), the volumes in steps of ten,
// the switches, the Keys button only where the menu has a keys panel, and starting over: the
// old save set aside as a damaged one, the next start a first start, the settings kept.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/save/save_text.hpp"
#include "engine/session/startup.hpp"
#include "game/game_definition.hpp"
#include "menus/SettingsPanel.hpp"
#include "real_catalog.hpp"
#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

namespace fs = std::filesystem;

// Exercises the settings panel at three levels. This fixture runs a Program on the real catalog
// and presses buttons by name, a catalog built from text covers menus with and without a keys
// panel, and StartOverTest runs a whole Session so that save files take part. Input goes in
// through one frame, and the results are read from the objects, the program's settings and the
// store.
class SettingsPanelTest : public WithRealCatalog<> {
protected:
    void SetUp() override {
        program = std::make_unique<Program>(*catalog_, 7, scenes::mainMenu);
        // Must be stored before the first frame, or the main menu would send the program on to the
        // first-run scene.
        program->store().set(keys::gas, std::string("bukandorun"));
        // A recognisable value, checked later to show that a cancelled start-over erased nothing.
        program->store().set(keys::nyawakucing, 3);
        frames(2);
        ASSERT_EQ(program->sceneIndex(), scenes::mainMenu);
    }
    void frames(int n, FrameInput input = {}) {
        for (int i = 0; i < n; ++i) {
            program->frame(input);
            // The input counts for the first frame alone; left in place, one click would be
            // repeated in every frame and flip a switch back and forth.
            input = {};
        }
    }
    // The name must exist in the current scene, since the first match is taken without a check.
    Object named(const std::string& name) const { return program->findByName(name).front(); }
    void click(const std::string& name) {
        FrameInput in;
        in.clicks.push_back(named(name));
        frames(1, in);
        // A frame without input lets whatever reacts to the click one frame later settle before
        // the test looks.
        frames(1);
    }
    void key(Key k) {
        FrameInput in;
        in.keys.press(k);
        frames(1, in);
        frames(1);
    }
    std::string text(const std::string& name) const { return named(name).label()->text; }
    std::string picture(const std::string& name) const { return named(name).image()->picture; }

    std::unique_ptr<Program> program;
};

TEST_F(SettingsPanelTest, OpensOverTheMenuAndClosesByItsBackButtonOrEscape) {
    // Fetched once and used throughout, as the panel is shown and hidden rather than made anew.
    const Object panel = named("SettingsPanel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(named("SettingsKeys").activeSelf()) << "the menu has its Keys panel: the Keys button shows";
    for (const char* way : {"back", "Escape"}) {
        SCOPED_TRACE(way);
        click("SettingsButton");
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_FALSE(named("PlayButton").button()->interactable) << "Return must not start a run under the panel";
        if (std::string(way) == "back") {
            click("SettingsClose");
        } else {
            key(Key::Escape);
        }
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(named("PlayButton").button()->interactable);
        EXPECT_EQ(program->sceneIndex(), scenes::mainMenu) << "Escape closes the panel, not the menu";
    }

    click("SettingsButton");
    click("StartOver");
    EXPECT_TRUE(named("StartOverConfirm").activeSelf());
    // Escape works from the inside out: with the question open it closes the question and leaves
    // the panel for a further press.
    key(Key::Escape);
    EXPECT_FALSE(named("StartOverConfirm").activeSelf()) << "Escape first takes the question back";
    EXPECT_TRUE(panel.activeSelf());
    click("StartOver");
    click("StartOverNo");
    EXPECT_FALSE(named("StartOverConfirm").activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(program->store().get(keys::nyawakucing, 0), 3) << "cancelled: nothing erased";
}

TEST_F(SettingsPanelTest, VolumesStepByTenWithinTheirRangeAndShowTheirValue) {
    click("SettingsButton");
    EXPECT_EQ(text("MusicValue"), "100%");
    click("MusicUp");
    EXPECT_EQ(program->musicVolume, 100) << "no higher than 100";
    for (int i = 0; i < 3; ++i) click("MusicDown");
    EXPECT_EQ(program->musicVolume, 70);
    EXPECT_EQ(text("MusicValue"), "70%");
    EXPECT_EQ(program->effectsVolume, 100) << "each volume is its own";
    // Ten clicks already bring 100 down to 0; the other two press against the lower bound.
    for (int i = 0; i < 12; ++i) click("EffectsDown");
    EXPECT_EQ(program->effectsVolume, 0) << "no lower than 0";
    EXPECT_EQ(text("EffectsValue"), "0%");
    click("EffectsUp");
    EXPECT_EQ(program->effectsVolume, 10);
    // Written without a click, so the label has to follow the setting itself and not just the
    // buttons. The odd value is shown as it is, without rounding.
    program->musicVolume = 45;  // as a hand-edited settings file leaves it
    frames(1);
    EXPECT_EQ(text("MusicValue"), "45%");

    struct Step {
        int from, down, up;
    };
    // A step goes to the next multiple of ten in its direction instead of adding or taking ten: 45
    // goes to 40 or 50, and 95 up gives 100, not 105. 0 and 100 stay where they are at their own
    // end.
    for (const Step s : {Step{0, 0, 10}, Step{10, 0, 20}, Step{45, 40, 50}, Step{100, 90, 100}, Step{95, 90, 100}}) {
        EXPECT_EQ(SettingsPanel::stepDown(s.from), s.down) << s.from;
        EXPECT_EQ(SettingsPanel::stepUp(s.from), s.up) << s.from;
    }
}

TEST_F(SettingsPanelTest, SwitchesFlipTheirSettingAndShowItWhoeverChangedIt) {
    click("SettingsButton");
    EXPECT_EQ(picture("VibrationButton"), "button-vibration-on");
    EXPECT_EQ(picture("ContrastButton"), "button-contrast-off");
    click("VibrationButton");
    click("ContrastButton");
    click("SoundButton");
    click("MotionButton");
    EXPECT_FALSE(program->vibration);
    EXPECT_TRUE(program->highContrast);
    EXPECT_TRUE(program->muted);
    EXPECT_TRUE(program->reducedMotion);
    EXPECT_EQ(picture("VibrationButton"), "button-vibration-off");
    EXPECT_EQ(picture("ContrastButton"), "button-contrast-on");
    // The sound picture runs opposite to its field: muted being true shows "off".
    EXPECT_EQ(picture("SoundButton"), "button-sound-off");
    // Changed behind the panel's back; the picture must catch up within one frame.
    program->vibration = true;  // a settings file read again, a key of the front end
    frames(1);
    EXPECT_EQ(picture("VibrationButton"), "button-vibration-on");
    EXPECT_EQ(program->musicVolume, 100) << "mute leaves the volumes";
}

// A menu with a keys panel of its own: the Keys button shows it in the settings' place.
TEST(SettingsPanelKeys, TheKeysButtonOpensTheMenusKeysPanelWhereThereIsOne) {
    ComponentRegistry registry;
    registerMenuComponents(registry);
    for (const bool hasKeysPanel : {true, false}) {
        SCOPED_TRACE(hasKeysPanel);
        Catalog catalog;
        // The trailing comma belongs to the optional object, so the list stays valid JSON when the
        // object is left out.
        const std::string keysPanel =
            hasKeysPanel ? R"({"name": "KeysPanel", "active": false, "rect": [0, 0, 10, 10]},)" : "";
        // The component sits on "Rule", which stays active, while the panel it opens starts
        // hidden.
        const LoadReport r = loadCatalogFromText({{"menu.json", R"({"scene": 0, "objects": [)" + keysPanel + R"(
            {"name": "Open", "rect": [20, 0, 10, 10], "button": {"onClick": ["Rule/SettingsPanel.open"]}},
            {"name": "Panel", "active": false, "rect": [0, 0, 10, 10]},
            {"name": "Keys", "parent": "Panel", "rect": [0, 0, 10, 10], "button": {"onClick": ["Rule/SettingsPanel.openKeys"]}},
            {"name": "Rule", "components": [{"type": "SettingsPanel", "panel": "Panel", "keys": "Keys"}]}]})"}},
                                                 {}, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        Program program(catalog, 1);
        // The start step runs here and settles whether the Keys button is shown, before anything
        // is clicked.
        program.frame({});
        const Object keys = program.findByName("Keys").front();
        EXPECT_EQ(keys.activeSelf(), hasKeysPanel);
        FrameInput open;
        open.clicks.push_back(program.findByName("Open").front());
        program.frame(open);
        EXPECT_TRUE(program.findByName("Panel").front().activeSelf());
        // Without a keys panel the button is hidden, so there is nothing more to press.
        if (!hasKeysPanel) continue;
        FrameInput in;
        in.clicks.push_back(keys);
        program.frame(in);
        EXPECT_TRUE(program.findByName("KeysPanel").front().activeSelf());
        EXPECT_FALSE(program.findByName("Panel").front().activeSelf()) << "one panel at a time";
    }
}

// Starting over through the session, on a save folder of its own.
class StartOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wr-start-over-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern holds the real folder
        // name only after this call. Each test thus gets a folder of its own.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        registerGameComponents(registry);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, so cleaning up cannot hide the
        // test's own result.
        fs::remove_all(dir, ec);
    }
    // Every call starts a new session on the same folder, so a second call sees what the first one
    // left on disk. Messages of all sessions gather in err.
    std::unique_ptr<Session> open() {
        StartOptions start;
        start.dataDir = kSourceDataDir;
        start.saveDir = dir;
        start.seed = 7;
        auto session = Session::start(definition, start, err);
        EXPECT_TRUE(session) << err.str();
        return session;
    }
    static void frames(Program& program, int n, FrameInput input = {}) {
        for (int i = 0; i < n; ++i) {
            program.frame(input);
            input = {};
        }
    }
    static void click(Program& program, const std::string& name) {
        FrameInput in;
        in.clicks.push_back(program.findByName(name).front());
        // The click is in the first of the two frames; the second runs without input.
        frames(program, 2, in);
    }
    std::vector<std::string> asideNames() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) out.push_back(name);
        }
        // Directory order is unspecified. Sorted, the .bak file comes first, because "save.json.b"
        // precedes "save.json.c", and the test relies on that order for its indexes.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    ComponentRegistry registry;
    // Members are initialised in the order of their declaration, so registry has to stand above
    // the definition that is built from it.
    GameDefinition definition = gameDefinition(registry);
    std::ostringstream err;
};

TEST_F(StartOverTest, TheOldSaveIsKeptAsideAndTheGameBeginsAsOnItsFirstStart) {
    {
        // The inner block ends this session before the files are examined and a second session
        // opens the same folder.
        auto session = open();
        Program& program = session->program();
        program.store().set(keys::gas, std::string("bukandorun"));
        program.store().set(keys::nyawakucing, 4);
        program.store().set(keys::Uangikan, 250.0f);
        frames(program, 3);
        // Writes the first save with 250, so that the later save has an earlier file to keep as
        // .bak.
        program.flush();
        program.store().set(keys::Uangikan, 260.0f);  // a second save: a .bak too
        frames(program, 2);
        ASSERT_EQ(program.sceneIndex(), scenes::mainMenu);
        ASSERT_TRUE(fs::exists(dir / "save.json.bak"));
        // A marked value: if the fields survived the start-over, it would still be 1.
        shared(program).nyawa.health = 1;  // class-level fields of the session so far

        click(program, "SettingsButton");
        click(program, "StartOver");
        EXPECT_TRUE(asideNames().empty()) << "the question alone erases nothing";
        // Emptied so that the text read below holds just what the start-over reports, which must
        // be a single line.
        err.str("");
        click(program, "StartOverYes");
        frames(program, 3);
        EXPECT_EQ(program.sceneIndex(), scenes::firstRun) << "the welcome, as on a first start";
        // The fallback of -1 coming back means the key is absent, not that it was reset to zero.
        EXPECT_EQ(program.store().getFloat("Uangikan", -1.0f), -1.0f) << "a fresh store";
        EXPECT_EQ(program.store().get(keys::nyawakucing, 0), 2) << "the first start's two heart slots";
        EXPECT_NE(shared(program).nyawa.health, 1) << "the class-level fields are made anew";
        const std::string said = err.str();
        EXPECT_NE(said.find("Starting over: moved"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    const std::vector<std::string> aside = asideNames();
    ASSERT_EQ(aside.size(), 2u) << "the save and its .bak, where damaged ones go";
    EXPECT_EQ(aside[0].rfind("save.json.bak.corrupt-", 0), 0u) << aside[0];
    EXPECT_EQ(aside[1].rfind("save.json.corrupt-", 0), 0u) << aside[1];
    Store::Map kept;
    std::string problem;
    std::ifstream in(dir / aside[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file set aside must still parse as a normal save, so the old progress remains readable
    // and not merely present under another name.
    ASSERT_TRUE(readSaveText(text, keys::all, kept, problem)) << problem;
    // 260 and not 250: the file set aside carries the latest progress, not that of the earlier
    // save.
    EXPECT_EQ(std::get<float>(kept.at("Uangikan")), 260.0f) << "the progress as it was";

    auto next = open();
    EXPECT_EQ(next->program().store().getFloat("Uangikan", -1.0f), -1.0f) << "the next start finds no progress";
    // Three frames are enough for the menu's redirect, which shows that the finished marker is
    // gone from the save as well.
    frames(next->program(), 3);
    EXPECT_EQ(next->program().sceneIndex(), scenes::firstRun);
}

// A save that cannot be set aside is never erased.
class RefusingSlot final : public SaveSlot {
public:
    // Hands over a player who is past the first run and owns 99, so the session opens on the main
    // menu with progress to lose.
    LoadResult load(Store& store, std::ostream&) override {
        store.replaceAll(values);
        return LoadResult::Loaded;
    }
    // Copies the whole store, so if the refused start-over had cleared it, a later save would
    // carry the loss into values.
    bool save(const Store& store, std::ostream&) override {
        values = store.values();
        return true;
    }
    Store::Map values{{"gas", std::string("bukandorun")}, {"Uangikan", 99.0f}};
};

TEST_F(StartOverTest, ASaveThatCannotBeSetAsideStaysWithItsProgress) {
    auto slot = std::make_shared<RefusingSlot>();
    StartOptions start;
    start.dataDir = kSourceDataDir;
    // Takes the place of a save folder. The test keeps its own pointer to the slot so that it can
    // read the values after the session has used them.
    start.save = slot;
    auto session = Session::start(definition, start, err);
    ASSERT_TRUE(session) << err.str();
    Program& program = session->program();
    std::vector<std::string> log;
    // Each line is copied into a string, because a string_view does not own its text and may not
    // outlast the call.
    program.logSink = [&](std::string_view line) { log.emplace_back(line); };
    frames(program, 2);
    // Asked of the program directly, without the panel and its question; the following frames give
    // the request time to be handled.
    program.startOver();
    frames(program, 3);
    EXPECT_EQ(program.sceneIndex(), scenes::mainMenu);
    EXPECT_EQ(program.store().getFloat("Uangikan", 0.0f), 99.0f);
    // Checked apart from the live store: the progress must survive in the slot as well as in
    // memory.
    EXPECT_EQ(std::get<float>(slot->values.at("Uangikan")), 99.0f);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("could not be set aside"), std::string::npos) << log.back();
}

}  // namespace
}  // namespace wr::testing
