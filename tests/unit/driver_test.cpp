// The scenario driver as a user runs it: a process with a script, a save folder and an exit
// status.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "headless_process.hpp"
#include "scenario/script.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/session/startup.hpp"
#include "support/test_components.hpp"
#include "support/test_paths.hpp"

namespace {

using namespace wr::testing;

// Each test gets its own temporary folder, so a save can pass only between the script() calls of
// one test and never from one test to another.
class Driver : public ::testing::Test {
protected:
    // Writes the text to script.txt and runs it in a new process of the testbed program on the
    // test data. Since each call is a process of its own, only the save folder carries anything
    // from one call to the next. With withSave false no save folder is given at all; extra is
    // added to the command line as it stands, so paths in it must be quoted by the caller.
    Outcome script(const std::string& text, const std::string& extra = "", bool withSave = true) {
        const fs::path file = tmp.path() / "script.txt";
        writeBytes(file, text);
        return runHeadless(wr::testing::kTestbedBinary, file, wr::testing::kTestDataDir,
                           withSave ? std::optional<fs::path>(saveDir) : std::nullopt, tmp.path(), extra);
    }

    TempDir tmp;
    // Must stay below tmp: members are initialised in the order they are declared, and this
    // initialiser already reads tmp.
    fs::path saveDir = tmp.path() / "save";
};

// Each print gives the expression as it was written, then " = " and the value, so the output can
// be compared as one text.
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
    // The status is asserted first, so that a script that stopped early shows its error message
    // and not a long difference in output.
    ASSERT_EQ(r.status, 0) << r.err;
    // Three frames at 60 a second make the time 3 / 60 = 0.05. The three kinds of nothing stay
    // apart: an empty string prints as "", a key that is not saved as absent and a link to no
    // object as none.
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

// Clicks, calls, keys and contacts wait for the next frame, so a frames line stands between each
// of them and its expectation. The two calls of spawner.Spawn, one by object and one by component,
// both act in one frame and make two blobs. The tick count of 4 is the fourth "frames 1" of the
// script. In contrast hide, show and set act at once: their expectations follow with no frame
// between.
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
    // Status 1 means that the script ran and an expectation failed; status 2, in the tests below,
    // means that a line or an option could not be carried out.
    EXPECT_EQ(r.status, 1);
    // The message names the script and its line.
    EXPECT_EQ(r.err, (tmp.path() / "script.txt").string() + ": line 4: expected 5, got 2\n");
}

// Each case is a process of its own, because the first bad line ends the run.
TEST_F(Driver, BadScriptLinesStopWithStatusTwoAndNameTheLine) {
    struct Case {
        const char* line;
        // Only a part of the error text: it may stand anywhere in the message, so a case can leave
        // out what comes before or after it.
        const char* message;
    };
    // The two limits are the same length of time: 86400 s at 60 frames a second are 5184000
    // frames, so 5184001 and 86400.5 are just too much. The huge waits fail at different sizes if
    // they are turned into frames unchecked: 3e17 s gives 1.8e19 frames, more than a signed 64-bit
    // number holds, 1e18 s gives 6e19, more than an unsigned one holds, and 1e39 is already beyond
    // a float.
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
        {"store x float nan", "finite numbers only, not nan"},
        {"store x float -inf", "finite numbers only, not -inf"},
        {"set pause.ispause maybe", "is not a value for pause.ispause"},
        {"load 42", "there is no scene 42"},
        {"expect frame soon", "expected an integer to compare with"},
        {"print \"open", "a quote is not closed"},
        // usage errors and the list of commands come from one table
        {"frames", "usage: frames N"},
        {"call @A probe.Poke now", "usage: call [REF] Component.action"},
        {"unstore", "usage: unstore KEY"},
        {"print", "usage: print EXPR"},
        {"fly @A", "(frames, wait, load, store, unstore, key, click, call, contact, show, hide, set, print, expect)"},
        // numbers that would run for ever or cast out of range
        {"frames 5184001", "frames: expected a whole number of frames from 0 to 5184000"},
        {"frames 99999999999999999999", "frames: expected a whole number of frames from 0 to 5184000"},
        {"frames -1", "frames: expected a whole number"},
        {"wait 3e17", "wait: expected seconds from 0 to 86400"},
        {"wait 1e18", "wait: expected seconds from 0 to 86400"},
        {"wait 1e39", "wait: expected seconds from 0 to 86400"},
        {"wait 86400.5", "wait: expected seconds from 0 to 86400"},
        {"wait -0.5", "wait: expected seconds"},
        {"wait nan", "wait: expected seconds"},
        {"print @A.probe.tickCount[99999999999]", "malformed field tickCount[99999999999]"},
        // references by tag
        {"print #blob:oldest", "unknown choice :oldest in #blob:oldest"},
        {"print #blob:nearest(@A.position)", "#blob:nearest(@A.position): @A.position is not an object"},
        {"print #blob:nearest(@Nobody)", "no object named Nobody"},
        {"print #:newest", "malformed reference #:newest"},
        {"click #blob:newest", "no object for #blob:newest in the loaded scene"},
        {"print @A.position.x", "@A.position is not a link to an object"},
        {"print tasks now", "tasks takes nothing after it"},
        // set on a component field
        {"set @A.probe.ticks maybe", "set: @A.probe.ticks takes true or false, not maybe"},
        {"set @A.probe.tickCount 1.5", "set: @A.probe.tickCount takes an integer, not 1.5"},
        {"set @A.probe.lastTag two words", "set: @A.probe.lastTag takes a string, not two words"},
        {"set @Spawner.spawner.at 3", "set: @Spawner.spawner.at takes a point (x, y), not 3"},
        {"set @Spawner.spawner.at (1, 2, 3)", "takes a point (x, y), not (1, 2, 3)"},
        {"set @Spawner.spawner.what nosuch", "set: there is no template nosuch"},
        {"set %toggler.target @Nobody", "no object named Nobody"},
        {"set @A.probe.nothing 1", "probe has no field nothing"},
        {"set @A.position (1, 2)", "@A.position is not a component field"},
        {"set @A.probe 1", "@A.probe needs a field of probe after it"},
        {"set #nosuchtag.probe.ticks true", "no object for #nosuchtag.probe.ticks in the loaded scene"},
        {"set nyawa.nothing 1", "unknown class-level field nyawa.nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome r = script(std::string("frames 1\n") + c.line + "\nframes 1\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind((tmp.path() / "script.txt").string() + ": line 2: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Calls the splitter directly, without a process. Outside quotes a hash starts a comment when it
// is the first thing on its line or when a blank or the line's end follows it. So "1# a note"
// loses its note, while "#Player" as a later word and "text#x" stay whole.
TEST(DriverScript, CommentsStartAtALineOrALoneHashAndLeaveTagReferencesAlone) {
    struct Case {
        const char* line;
        // The words left once comments are gone and quotes are taken off; a quoted text stays one
        // word, with its blanks and its hash.
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"# a comment", {}},
        {"   \t#indented comment", {}},
        {"#Player at the start of a line is a comment", {}},
        {"frames 1 # a note", {"frames", "1"}},
        {"frames 1\t#\ta note", {"frames", "1"}},
        {"frames 1 #", {"frames", "1"}},
        {"frames 1# a note", {"frames", "1"}},
        {"contact #Player begin musuh", {"contact", "#Player", "begin", "musuh"}},
        {"print #musuh:nearest(#Player).position", {"print", "#musuh:nearest(#Player).position"}},
        {"print @A.text#x", {"print", "@A.text#x"}},
        {"expect @A.text \"# not a comment\"", {"expect", "@A.text", "# not a comment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<wr::scenario::Line> lines;
        std::string error;
        ASSERT_TRUE(wr::scenario::splitScript(c.line, lines, error)) << error;
        std::vector<std::string> words;
        // A line that is nothing but a comment may give no entry at all; the words then stay
        // empty, which is what its case expects.
        if (!lines.empty()) {
            for (const auto& w : lines.front().words) words.push_back(w.text);
        }
        EXPECT_EQ(words, c.words);
    }
}

// The tag finds the object named Hero. The first expectation has a note after it, so a tag
// reference and a comment are also tried on one line.
TEST_F(Driver, TagReferencesWorkInCommandsAndExpressions) {
    const Outcome r = script(R"(load 2
frames 1
contact #Player begin musuh
frames 1
expect #Player.probe.lastTag "musuh"   # delivered after the step's own contacts
print #Player.name
)");
    ASSERT_EQ(r.status, 0) << r.err;
    // The print repeats the reference as it was written and does not put the name of the object
    // found in its place.
    EXPECT_EQ(r.out, "#Player.name = \"Hero\"\n");
}

// Seen from the hero the blobs are 10, about 1.4 and 3 away, so the nearest is the one at (1, 1).
// Seen from the last blob, at (-3, 0), the answer is again (1, 1), about 4.1 away: the object
// measured from is itself left out, or it would win at distance 0. One frame after each spawn
// keeps their ages apart. When nothing matches, an expectation sees none, whereas a command such
// as click refuses the line.
TEST_F(Driver, NewestAndNearestPickOneOfSeveralObjectsBearingATag) {
    // Three blobs, spawned at x = 10, 1 and -3 with the hero at the origin.
    const Outcome r = script(R"(frames 1
set @Spawner.spawner.at (10, 0)
call @Spawner spawner.Spawn
frames 1
set @Spawner.spawner.at (1, 1)
call @Spawner spawner.Spawn
frames 1
set @Spawner.spawner.at (-3, 0)
call @Spawner spawner.Spawn
frames 1
expect count blob 3
expect #blob:newest.position (-3, 0, -5)
expect #blob:nearest(#Player).position (1, 1, -5)
expect #blob:nearest(@Spawner.spawner.last).position (1, 1, -5)
# a hidden blob is still the newest, but never the nearest
hide #blob:newest
expect #blob:newest.active false
expect #blob:nearest(@Parent).position (1, 1, -5)
hide #blob:nearest(#Player)
expect #blob:nearest(#Player).position (10, 0, -5)
expect #blob.position (10, 0, -5)
# they serve wherever a reference does
contact #blob:nearest(#Player) begin musuh
call #blob:nearest(#Player) taskstarter.Start
frames 1
expect #blob.probe.lastTag "musuh"
expect #blob.taskstarter.started 2
expect #nobody:newest none
expect #blob:nearest(#nobody) none
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Covers a whole number, a string, a float, a truth value, an object link, a point and a template.
// The effects are checked as well as the values: a tick count set to 40 is 41 one frame later, a
// spawner with no template makes no blob, and a toggler with no target leaves the parent shown.
// The last set goes through the link spawner.last and writes to the blob it leads to.
TEST_F(Driver, SetWritesComponentFieldsOfEachKind) {
    const Outcome r = script(R"(frames 1
set @A.probe.tickCount 40
set @A.probe.lastTag "two words"
set @Time.timekeeper.scale 0.25
set @Child.taskstarter.everyFrame true
set %toggler.target @Hero
set @Spawner.spawner.at (-1.5, 2)
set @Spawner.spawner.what none
expect @A.probe.tickCount 40
expect @A.probe.lastTag "two words"
expect @Child.taskstarter.everyFrame true
expect %toggler.target "Hero"
expect @Spawner.spawner.at (-1.5, 2)
expect @Spawner.spawner.what none
call @Spawner spawner.Spawn
call @Time timekeeper.Apply
frames 1
expect @A.probe.tickCount 41
expect count blob 0
expect timescale 0.25
set @Spawner.spawner.what blob
set %toggler.target none
call @Spawner spawner.Spawn
call %toggler toggler.Hide
frames 1
expect #blob:newest.position (-1.5, 2, -5)
expect @Parent.active true
set %spawner.last.probe.lastTag "through a link"
expect #blob.probe.lastTag "through a link"
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Uses the game's own program and data for a component with a list field, so it calls runHeadless
// itself: script() is tied to the testbed.
TEST_F(Driver, SetRefusesListFieldsWithAClearMessage) {
    const fs::path file = tmp.path() / "lists.txt";
    writeBytes(file, "load 1\nframes 1\nset @Cat1.nyawa.hearts none\n");
    const Outcome r = runHeadless(wr::testing::kGameBinary, file, wr::testing::kSourceDataDir, saveDir, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, file.string() +
                         ": line 3: set: @Cat1.nyawa.hearts is a list; lists cannot be set (int, float, bool, string, "
                         "point, object and template fields can)\n");
}

// Removing a key that was never saved is no error. No frame follows the two unstore lines, so the
// removal has to reach the save without one.
TEST_F(Driver, UnstoreRemovesASavedKeyForGood) {
    Outcome r = script(
        "store HighScore float 12\nstore gas string bukandorun\nframes 1\nunstore HighScore\n"
        "unstore never-there\nexpect saved HighScore absent\nexpect saved gas \"bukandorun\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // A second process knows only what is in the save folder, so this tells a removal that was
    // saved from one made only in memory.
    r = script("expect saved HighScore absent\nexpect saved gas \"bukandorun\"\n");
    EXPECT_EQ(r.status, 0) << "the removal was saved: " << r.err;
}

// At 60 frames a second 0.5 s is 30 frames. The first task starts in frame 2 and ends in frame 32,
// which is reached by the 29 frames after frame 3; the second starts in frame 3 and ends one frame
// later, in frame 33.
TEST_F(Driver, TasksCountsPendingDelayedTasks) {
    // @Tasks waits 0.5 s; starts in two frames make two tasks, which end one after the other.
    const Outcome r = script(R"(frames 1
expect tasks 0
call @Tasks taskstarter.Start
frames 1
call @Tasks taskstarter.Start
frames 1
expect tasks 2
frames 29
expect @Tasks.taskstarter.resumed 1
expect tasks 1
frames 1
expect tasks 0
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Apply sets the time scale to 0, so game time stands still and the three starts, though made in
// three frames, fall due at the same moment. Hiding the object ends its tasks, and the count drops
// to 0 at once, with no frame between.
TEST_F(Driver, TasksCountsMergedStartsOneByOneAndLeavesOutEndedOnes) {
    // While paused, starts of one frame's game time share one queue entry: each still counts.
    const Outcome r = script(R"(frames 1
call @Time timekeeper.Apply
frames 1
call @Tasks taskstarter.Start
frames 1
call @Tasks taskstarter.Start
frames 1
call @Tasks taskstarter.Start
frames 1
expect timescale 0
expect tasks 3
hide @Tasks
expect tasks 0
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The three seeds are one below the range, one above it (2 to the power 64) and a number with
// something after it, which must not be read as 12.
TEST_F(Driver, SeedOutOfRangeIsRefused) {
    for (const char* seed : {"-1", "18446744073709551616", "12x"}) {
        SCOPED_TRACE(seed);
        const Outcome r = script("frames 1\n", std::string("--seed ") + seed);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--seed needs a whole number from 0 to 18446744073709551615"), std::string::npos) << r.err;
    }
    // The largest allowed seed, 2 to the power 64 less 1, is accepted, so the limit itself belongs
    // to the range.
    EXPECT_EQ(script("frames 1\n", "--seed 18446744073709551615").status, 0);
}

// The script stores a value and runs a frame, which would leave a save behind. That makes the
// missing save.json, together with the empty output, the sign that the log's folder is checked
// before the script starts.
TEST_F(Driver, ALogIntoAMissingFolderIsRefusedBeforeAnythingRuns) {
    const fs::path log = tmp.path() / "no-such-folder" / "log.txt";
    // The option goes into a command line as text, so the path is quoted in case the temporary
    // folder's name holds blanks.
    const Outcome r = script("store HighScore float 3\nframes 1\n", "--log " + shellQuoted(log));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "--log: there is no folder " + log.parent_path().string() + " for the log " + log.string() + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(saveDir / "save.json")) << "the script did not run";

    const fs::path kept = tmp.path() / "log.txt";
    EXPECT_EQ(script("frames 1\n", "--log " + shellQuoted(kept)).status, 0);
    EXPECT_TRUE(fs::exists(kept)) << "a log into a folder that is there is written";
}

// Starts a session three times in this process: with a check that refuses the data, with no data
// folder, and properly. The broken save stays in place for the first two. Had the save been opened
// before the data was checked, it would have been set aside as corrupt and its bytes would not be
// found here unchanged.
TEST(Session, ChecksTheDataBeforeTheSaveIsTouchedThenLoadsAndPersistsTheStore) {
    TempDir tmp;
    wr::ComponentRegistry registry;
    wr::registerTestComponents(registry);
    const fs::path save = tmp.path() / "save";
    writeBytes(save / "save.json", "{ not a save");
    std::ostringstream err;

    wr::StartOptions options;
    options.dataDir = wr::testing::kTestDataDir;
    options.saveDir = save;
    // The test data has no scene 9, so this returns false and the start is refused. What it writes
    // goes to the same stream as the start's own messages.
    options.checkData = [](const wr::Catalog& catalog, std::ostream& e) {
        e << "no scene 9\n";
        return catalog.scene(9) != nullptr;
    };
    EXPECT_EQ(wr::Session::start(wr::GameDefinition{.components = registry}, options, err), nullptr);
    EXPECT_EQ(err.str(), "no scene 9\n");
    EXPECT_EQ(readBytes(save / "save.json"), "{ not a save") << "a refused start leaves the save alone";

    // The check is taken away, so that the next refusal can come only from the missing data
    // folder.
    options.checkData = {};
    options.dataDir = tmp.path() / "no-data";
    // Empties the stream, so that the next look at it sees only the messages of the next start.
    err.str("");
    EXPECT_EQ(wr::Session::start(wr::GameDefinition{.components = registry}, options, err), nullptr);
    EXPECT_FALSE(err.str().empty());
    EXPECT_EQ(readBytes(save / "save.json"), "{ not a save");

    // Replaces the broken save by a good one. The 4 in it differs from the default of 0 asked for
    // below, so reading 4 proves that the file was loaded.
    writeBytes(save / "save.json",
               R"({"format": "whisker-run-save", "version": 1, "values": {"nyawakucing": {"int": 4}}})");
    options.dataDir = wr::testing::kTestDataDir;
    err.str("");
    const auto session = wr::Session::start(wr::GameDefinition{.components = registry}, options, err);
    ASSERT_NE(session, nullptr) << err.str();
    wr::Program& program = session->program();
    EXPECT_EQ(program.store().getInt("nyawakucing", 0), 4);
    program.store().setInt("nyawakucing", 5);
    // One frame is enough to write the changed store to disk: the file is read below while the
    // session is still alive, so the writing is not left to its end.
    program.frame({});
    EXPECT_NE(readBytes(save / "save.json").find("\"nyawakucing\": {\"int\": 5}"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

// Three values come from store commands and the fourth, probe, from a component's own write, so
// both ways into the store have to reach the disk. The second process then reads each back with
// its type and digits kept.
TEST_F(Driver, StoreSurvivesBetweenRunsWithOneSaveFolder) {
    Outcome r = script(
        "frames 1\nstore HighScore float 57.4\nstore gas string bukandorun\nstore nyawakucing int 3\ncall @Saver "
        "saver.WriteInt\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = script(
        "expect saved HighScore 57.4\nexpect saved gas \"bukandorun\"\nexpect saved nyawakucing 3\nexpect saved probe "
        "7\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The value can be read back within the run that stored it. The second run uses the same temporary
// folder, so it would find the value if the first had left a save where a run without a save
// folder looks.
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
    // One line break means one message: the loss is reported once and not again for each later
    // step.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("save.json"), std::string::npos);

    // The end of the kept file's name is not fixed, so the folder is searched for names that begin
    // with the known part. The count must be exactly one, and the file must hold the old bytes
    // unchanged.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(saveDir)) {
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(readBytes(e.path()), "{ this is not a save");
        }
    }
    EXPECT_EQ(aside, 1);
    // A further process finds the new value, so after the bad file was moved the save works as
    // usual under its old name.
    EXPECT_EQ(script("expect saved HighScore 12\n").status, 0) << "the new progress was saved";
}

TEST_F(Driver, SeedMakesRandomRunsRepeat) {
    // The same script and seed give the same output; both run the physics scene.
    const std::string text = "load 2\nframes 120\nprint @Hero.position\nprint @Piece.position\n";
    const Outcome a = script(text, "--seed 5");
    const Outcome b = script(text, "--seed 5");
    // Checked before the outputs are compared, since two runs that failed alike would print the
    // same and pass.
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
