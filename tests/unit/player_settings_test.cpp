// The player's settings file: every setting written at the first start and at each change;
// files of older versions read as they were; an unknown or wrong entry ignored with one line
// and the rest read. And the desktop window kept beside them: one store, so saving either
// keeps the other; a window kept again unchanged writes nothing; one with a key missing is none.
// And high contrast and the player's keys among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "engine/save/player_settings.hpp"
#include "engine/save/save_file.hpp"
#include "engine/save/save_text.hpp"
#include "headless_process.hpp"
#include "engine/runtime/program.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

// A slot in memory that counts its saves.
class MemorySlot : public SaveSlot {
public:
    LoadResult load(Store& store, std::ostream&) override {
        // The store is filled before the result is chosen, so on Missing the caller is left with
        // an empty store, not with what it held before.
        store.replaceAll(saved.values());
        return saved.values().empty() ? LoadResult::Missing : LoadResult::Loaded;
    }
    bool save(const Store& store, std::ostream&) override {
        saved.replaceAll(store.values());
        // Counting here lets a test tell a skipped write from one that wrote the same values
        // again.
        ++saves;
        return true;
    }
    // Public so that a test can change entries between two keepers, as someone editing the file
    // between two starts would.
    Store saved;
    int saves = 0;
};

class WindowSettingsTest : public ProgramFixture {};

// One slot outlives three keepers, each standing for a start of the program. Saves go 1 for the
// first load, 2 for the new window, still 2 for the same window again; then the mute is saved
// through update into the same store.
TEST_F(WindowSettingsTest, KeptBesideThePlayersSettingsAndSavedOnlyWhenItChanged) {
    startScene(R"({"scene": 0, "objects": []})");
    std::ostringstream err;
    MemorySlot slot;
    {
        SettingsKeeper keeper(slot);
        keeper.load(*program, err);
        EXPECT_EQ(slot.saves, 1) << "the first start writes every setting";
        EXPECT_FALSE(keeper.window().has_value()) << "nothing kept yet";
        // The order is x, y, width, height, fullscreen. The negative x checks that a window left
        // of the origin comes back with its sign.
        const WindowGeometry left{-1200, 300, 800, 500, true};
        keeper.keepWindow(left, err);
        EXPECT_EQ(slot.saves, 2);
        keeper.keepWindow(left, err);
        EXPECT_EQ(slot.saves, 2) << "the same window again writes nothing";
        program->muted = true;
        // This save comes after the window was kept, so finding the window again at the next start
        // shows that writing the player's settings did not drop its entries.
        EXPECT_TRUE(keeper.update(*program, err));
    }
    SettingsKeeper nextStart(slot);
    // Put back by hand, so that the true expected after the load can only have come from the slot.
    program->muted = false;
    nextStart.load(*program, err);
    EXPECT_TRUE(program->muted);
    ASSERT_TRUE(nextStart.window().has_value());
    EXPECT_EQ(*nextStart.window(), (WindowGeometry{-1200, 300, 800, 500, true}));

    slot.saved.erase("windowHeight");  // a file edited by hand
    SettingsKeeper edited(slot);
    edited.load(*program, err);
    EXPECT_FALSE(edited.window().has_value());
    // The same stream served all three keepers, so this also says that a window with a key missing
    // is passed over without a message.
    EXPECT_EQ(err.str(), "");
}

namespace fs = std::filesystem;

// settings.json in a folder of its own, as the desktop keeps it.
class SettingsFileTest : public ProgramFixture {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wr-settings-XXXXXX").string();
        // mkdtemp overwrites the six X in place, which is why the pattern is a mutable string and
        // is copied to dir only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        startScene(R"({"scene": 0, "objects": []})");
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Loads `values` (a document's "values" members) as the window's next start does.
    std::string load(const std::string& values) {
        // An empty string writes no file at all, which is how a test asks for a first start; it
        // does not mean a document without values.
        if (!values.empty()) {
            writeBytes(dir / "settings.json",
                       "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {" + values + "}}");
        }
        // The file is replaced first and the keeper rebuilt on it at once, so a later
        // keeper->update in the test works on this file and not on the one of the case before.
        file.emplace(dir, SaveFile::Clock{}, "settings.json");
        keeper.emplace(*file);
        std::ostringstream err;
        keeper->load(*program, err);
        return err.str();
    }
    Store::Map written() const {
        Store::Map values;
        std::string problem;
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns a map.
        EXPECT_TRUE(readSaveText(readBytes(dir / "settings.json"), {}, values, problem)) << problem;
        return values;
    }
    // Gives -999 both for a missing key and for one of another type. No setting compared here has
    // that value, so either case fails the comparison instead of passing for a 0.
    static std::int32_t intOf(const Store::Map& m, const std::string& key) {
        const auto it = m.find(key);
        if (it == m.end() || !std::holds_alternative<std::int32_t>(it->second)) return -999;
        return std::get<std::int32_t>(it->second);
    }

    fs::path dir;
    std::optional<SaveFile> file;
    // Declared after file and so destroyed before it; keep this order, as the keeper is built on
    // the file.
    std::optional<SettingsKeeper> keeper;
};

TEST_F(SettingsFileTest, EverySettingIsWrittenAtTheFirstStartAndFilesOfBeforeReadUnchanged) {
    struct Case {
        const char* what;
        std::string values;
        PlayerSettings expected;
    };
    PlayerSettings defaults;
    PlayerSettings mutedOnly;
    mutedOnly.muted = true;
    PlayerSettings edited;
    edited.musicVolume = 30;
    edited.effectsVolume = 0;
    edited.vibration = false;
    edited.highContrast = true;
    // The program is not reset between cases. The one that changes volumes and vibration stands
    // last, so the shorter files before it are read while those settings still have their
    // defaults.
    const Case cases[] = {
        {"no file", "", defaults},
        {"a file of today", R"("muted": {"int": 1}, "reducedMotion": {"int": 0})", mutedOnly},
        {"with the window's place",
         R"("fullscreen": {"int": 0}, "muted": {"int": 1}, "reducedMotion": {"int": 0}, "windowHeight": {"int": 600},
            "windowWidth": {"int": 800}, "windowX": {"int": 100}, "windowY": {"int": 50})",
         mutedOnly},
        {"every setting, edited by hand",
         R"("effectsVolume": {"int": 0}, "highContrast": {"int": 1}, "musicVolume": {"int": 30}, "muted": {"int": 0},
            "reducedMotion": {"int": 0}, "vibration": {"int": 0})",
         edited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the settings.json of the case before, which a case without a file would
        // otherwise read.
        fs::remove_all(dir);
        fs::create_directories(dir);
        EXPECT_EQ(load(c.values), "") << "nothing to say";
        EXPECT_EQ(PlayerSettings::of(*program), c.expected);
        // No update was called: load alone must have completed the file. A file naming only muted
        // and reducedMotion now holds the volumes, vibration and highContrast too.
        const Store::Map kept = written();
        EXPECT_EQ(intOf(kept, "muted"), c.expected.muted ? 1 : 0);
        EXPECT_EQ(intOf(kept, "reducedMotion"), 0);
        EXPECT_EQ(intOf(kept, "musicVolume"), c.expected.musicVolume);
        EXPECT_EQ(intOf(kept, "effectsVolume"), c.expected.effectsVolume);
        EXPECT_EQ(intOf(kept, "vibration"), c.expected.vibration ? 1 : 0);
        EXPECT_EQ(intOf(kept, "highContrast"), c.expected.highContrast ? 1 : 0);
        // what is a char pointer; wrapping it in a string compares the text and not the addresses.
        if (std::string(c.what) == "with the window's place") {
            ASSERT_TRUE(keeper->window().has_value());
            EXPECT_EQ(*keeper->window(), (WindowGeometry{100, 50, 800, 600, false}));
            EXPECT_EQ(intOf(kept, "windowX"), 100) << "the window's place stays in the file";
        }
    }

    // A change is written at once.
    program->effectsVolume = 40;
    std::ostringstream err;
    // The keeper is still the one of the last case, which read effectsVolume 0, so 40 is a real
    // change and update must return true.
    EXPECT_TRUE(keeper->update(*program, err));
    EXPECT_EQ(intOf(written(), "effectsVolume"), 40);
}

TEST_F(SettingsFileTest, AnUnknownOrWrongEntryIsIgnoredWithOneLineAndTheRestRead) {
    struct Case {
        const char* what;
        const char* entry;  // beside "muted": 1
        const char* said;   // in the one line
        bool keptInFile;    // the entry as it was, after the full write
    };
    // The three entries marked false are settings of the player, so the full write replaces them
    // with the value in force. shoeSize and windowX are not among those settings and stay in the
    // file.
    const Case cases[] = {
        {"unknown", R"("shoeSize": {"int": 44})", "unknown setting \"shoeSize\"", true},
        {"a string", R"("musicVolume": {"string": "loud"})", "\"musicVolume\", which is a string", false},
        {"a float", R"("vibration": {"float": 0.5})", "\"vibration\", which is a float", false},
        {"out of range", R"("effectsVolume": {"int": 150})", "\"effectsVolume\" = 150, which is not from 0 to 100",
         false},
        {"a window entry of the wrong type", R"("windowX": {"string": "left"})", "\"windowX\", which is a string",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string said = load(std::string(R"("muted": {"int": 1}, )") + c.entry);
        // Each message ends in a newline, so counting newlines counts messages: a second complaint
        // about the same entry would fail here.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(program->muted) << "the rest is read";
        EXPECT_EQ(program->musicVolume, 100);
        EXPECT_EQ(program->effectsVolume, 100);
        EXPECT_TRUE(program->vibration);
        const Store::Map kept = written();
        EXPECT_EQ(intOf(kept, "muted"), 1);
        EXPECT_EQ(intOf(kept, "musicVolume"), 100) << "a wrong entry gives way to the value in force";
        EXPECT_EQ(intOf(kept, "effectsVolume"), 100);
        EXPECT_EQ(intOf(kept, "vibration"), 1);
        std::ostringstream again;
        // A new keeper on the same file plays the next start and reads what the first load wrote
        // back.
        keeper.emplace(*file);
        keeper->load(*program, again);
        // Only a replaced entry has to be silent now; one that stays in the file may be reported
        // again.
        if (!c.keptInFile) {
            EXPECT_EQ(again.str(), "") << "said once: the file no longer holds it";
        }
    }
}

TEST_F(SettingsFileTest, TheDesktopsMuteIsNotWrittenAsThePlayers) {
    file.emplace(dir, SaveFile::Clock{}, "settings.json");
    keeper.emplace(*file);
    std::ostringstream err;
    // Called directly because the fixture's load does not pass the third argument. With it the
    // program is muted, yet the file written by this first start must still say 0.
    keeper->load(*program, err, true);
    EXPECT_TRUE(program->muted);
    EXPECT_EQ(intOf(written(), "muted"), 0);
}

// High contrast and the player's keys: saved once they change, as 0/1 and as a line one can
// read, read back at the next start; a line edited into something the game cannot use gives
// the defaults back with one message and does not stop the start.
class KeysSettingsTest : public ProgramFixture {};

// Saves go 1 for the first load, 2 for high contrast, 3 for the slide key. Updates without a
// changed setting return false and leave the count alone.
TEST_F(KeysSettingsTest, HighContrastAndKeysAreSavedWhenChangedAndReadBack) {
    startScene(R"({"scene": 0, "objects": []})");
    std::ostringstream err;
    MemorySlot slot;
    {
        SettingsKeeper keeper(slot);
        keeper.load(*program, err);
        EXPECT_FALSE(program->highContrast);
        EXPECT_TRUE(program->keyBindings.isDefault());
        EXPECT_EQ(slot.saves, 1) << "a first start writes every setting";
        EXPECT_EQ(slot.saved.getString("keys", ""), "jump=Space slide=Down skill=X pause=Escape");
        EXPECT_FALSE(keeper.update(*program, err));
        EXPECT_EQ(slot.saves, 1) << "nothing changed, nothing written";

        program->highContrast = true;
        EXPECT_TRUE(keeper.update(*program, err));
        EXPECT_EQ(slot.saved.getInt("highContrast", -1), 1);
        // Asserted, since the saved line expected below depends on slide having really moved from
        // Down to K.
        ASSERT_EQ(program->keyBindings.bind(KeyAction::Slide, Key::K).outcome, KeyBindings::Outcome::Bound);
        EXPECT_TRUE(keeper.update(*program, err));
        EXPECT_EQ(slot.saved.getString("keys", ""), "jump=Space slide=K skill=X pause=Escape");
        EXPECT_EQ(slot.saves, 3);
        program->keyBindings.listen(true);  // waiting for a key is no setting
        EXPECT_FALSE(keeper.update(*program, err));
        EXPECT_EQ(slot.saves, 3);
    }
    // Both settings are put back first, so the values checked after the load must come from the
    // slot.
    program->highContrast = false;
    program->keyBindings.restoreDefaults();
    SettingsKeeper nextStart(slot);
    nextStart.load(*program, err);
    EXPECT_TRUE(program->highContrast);
    EXPECT_EQ(program->keyBindings.key(KeyAction::Slide), Key::K);
    EXPECT_EQ(err.str(), "");

    slot.saved.setString("keys", "jump=Enter slide=K");  // edited by hand
    SettingsKeeper edited(slot);
    edited.load(*program, err);
    // Enter is refused and jump stays on Space, while slide has K. skill and pause are not in the
    // edited line; they keep X and Escape, and their absence adds no message.
    EXPECT_EQ(program->keyBindings.text(), "jump=Space slide=K skill=X pause=Escape");
    EXPECT_EQ(err.str(), "settings: keys: jump cannot have Enter, it keeps Space\n");
}

}  // namespace
}  // namespace wr::testing
