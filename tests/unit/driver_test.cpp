// The scenario driver as a user runs it: a process with a script, a save folder and an exit
// status.

#include <algorithm>
#include <string>

#include "headless_process.hpp"

namespace {

using namespace wr::testing;

class Driver : public ::testing::Test {
protected:
    Outcome script(const std::string& text, const std::string& extra = "", bool withSave = true) {
        const fs::path file = tmp.path() / "script.txt";
        writeBytes(file, text);
        return runHeadless(WR_TESTBED_BINARY, file, WR_TEST_DATA_DIR,
                           withSave ? std::optional<fs::path>(saveDir) : std::nullopt, tmp.path(), extra);
    }

    TempDir tmp;
    fs::path saveDir = tmp.path() / "save";
};

TEST_F(Driver, PrintsValuesInTheirTextForms) {
    const Outcome r = script(R"(frames 3
print scene
print frame
print time
print nyawa.numofHearts
print pause.ispause
print TEST.go
print @A.probe.tickCount
print @Hero.picture
print @Child.position
print %toggler.target
print %spawner.last
print saved nothing
print count blob
print @Hero.flag lompat
store HighScore float 3.3333333
print saved HighScore
store gas string ""
print saved gas
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"(scene = 0
frame = 3
time = 0.05
nyawa.numofHearts = 2
pause.ispause = true
TEST.go = ""
@A.probe.tickCount = 3
@Hero.picture = "cat-run-1"
@Child.position = (2, 1, 0)
%toggler.target = "Parent"
%spawner.last = none
saved nothing = absent
count blob = 0
@Hero.flag lompat = false
saved HighScore = 3.3333333
saved gas = ""
)");
}

TEST_F(Driver, InputCommandsActInTheNextFrame) {
    const Outcome r = script(R"(frames 1
click @Btn
frames 1
expect lastlog "B:tick"
call @Spawner spawner.Spawn
call %spawner spawner.Spawn
frames 1
expect count blob 2
expect %spawner.last.position (3, 4, -5)
key Space press
frames 1
expect @A.probe.tickCount 4
contact @A begin musuh
frames 1
expect @A.probe.lastTag "musuh"
hide @Parent
expect @Child.active false
expect @Child.playing false
show @Parent
expect @Child.playing true
set buatngetest.kirim true
expect buatngetest.kirim true
load 1
frames 2
expect scene 1
expect @Watcher.startwatcher.seenGo ""
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Driver, FailedExpectationStopsWithStatusOneAndNamesTheLine) {
    const Outcome r = script("frames 2\nexpect frame 2\n# a comment\nexpect @A.probe.tickCount 5\nexpect frame 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 4: expected 5, got 2\n");
}

TEST_F(Driver, BadScriptLinesStopWithStatusTwoAndNameTheLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "unknown command jump"},
        {"frames many", "frames: expected a whole number"},
        {"print @Nobody.active", "no object named Nobody"},
        {"print @A.colour", "unknown property colour"},
        {"print @A.probe.nothing", "probe has no field nothing"},
        {"print %probe.ticks", "%probe is ambiguous"},
        {"print nyawa.nothing", "unknown expression nyawa.nothing"},
        {"key Tab press", "unknown key Tab"},
        {"click @A", "@A is not a button"},
        {"call probe.Nothing", "probe has no button action Nothing"},
        {"store x double 1", "the type is int, float or string"},
        {"store x int 1.5", "expected an integer"},
        {"set pause.ispause maybe", "is not a value for pause.ispause"},
        {"load 42", "there is no scene 42"},
        {"expect frame soon", "expected an integer to compare with"},
        {"print \"open", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome r = script(std::string("frames 1\n") + c.line + "\nframes 1\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(Driver, StoreSurvivesBetweenRunsWithOneSaveFolder) {
    Outcome r = script("frames 1\nstore HighScore float 57.4\nstore gas string bukandorun\nstore nyawakucing int 3\ncall @Saver saver.WriteInt\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = script("expect saved HighScore 57.4\nexpect saved gas \"bukandorun\"\nexpect saved nyawakucing 3\nexpect saved probe 7\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Driver, WithoutASaveFolderEveryRunStartsEmpty) {
    const Outcome first = script("store HighScore float 9\nframes 1\nexpect saved HighScore 9\n", "", false);
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome second = script("expect saved HighScore absent\n", "", false);
    EXPECT_EQ(second.status, 0) << second.err;
}

TEST_F(Driver, CorruptSaveIsKeptAsideAndTheRunStartsFromDefaults) {
    writeBytes(saveDir / "save.json", "{ this is not a save");
    const Outcome r = script("expect saved HighScore absent\nstore HighScore float 12\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("save.json"), std::string::npos);

    int aside = 0;
    for (const auto& e : fs::directory_iterator(saveDir)) {
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(readBytes(e.path()), "{ this is not a save");
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(script("expect saved HighScore 12\n").status, 0) << "the new progress was saved";
}

TEST_F(Driver, SeedMakesRandomRunsRepeat) {
    // The same script and seed give the same output; both run the physics scene.
    const std::string text = "load 2\nframes 120\nprint @Hero.position\nprint @Piece.position\n";
    const Outcome a = script(text, "--seed 5");
    const Outcome b = script(text, "--seed 5");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
