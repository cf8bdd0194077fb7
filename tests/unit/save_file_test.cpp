/*
 * Drives wr::SaveFile against real folders: values put in a wr::Store go through save to save.json
 * and come back through load into another store, with bytes, file names and messages compared on
 * the way. The recovery and failure tests damage, remove or block save.json, its .bak or the
 * temporary file first, then check the result, what was moved aside and whether saving may go on.
 * The throttling test supplies its own clock, and another test runs the game binary as a separate
 * process. The last test changes the environment variables that choose the save folder and
 * restores them at its end.
 */
#include "engine/save/save_file.hpp"
#include "engine/save/save_text.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "save_file_fixture.hpp"
#include "state/save_keys.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace {

using namespace wr::testing::savefiles;

TEST_F(SaveFileTest, RoundTripKeepsEveryTypeAndEveryFloatBit) {
    // These values sit where a decimal round trip is most likely to lose a bit. A float has 24
    // significant bits, so 16777217 is already rounded to 16777216 before it is stored, while
    // 16777215 is exact. The denormals lie below FLT_MIN and keep fewer significant bits, and
    // negative zero compares equal to zero although its sign bit differs.
    const std::vector<std::pair<const char*, float>> floats = {
        {"whole", 58.0f},
        {"zero", 0.0f},
        {"negative zero", -0.0f},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negative", -2.75f},
        {"2^24 + 1 rounded", 16777217.0f},
        {"just below 2^24", 16777215.0f},
        {"large", 3.0e38f},
        {"max", FLT_MAX},
        {"lowest", -FLT_MAX},
        {"min normal", FLT_MIN},
        {"largest denormal", std::nextafter(FLT_MIN, 0.0f)},
        {"denormal", 1.0e-40f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"negative denormal", -std::numeric_limits<float>::denorm_min()},
        {"one ulp above one", std::nextafter(1.0f, 2.0f)},
    };
    wr::Store store;
    for (const auto& [name, value] : floats) store.setFloat(std::string("float ") + name, value);
    // The same number is stored as the float 58.0f, this int and a string below. Only the type tag
    // in the file tells the float from the int, so losing it would bring one back as the other.
    store.setInt("int whole like a float", 58);
    store.setInt("int max", std::numeric_limits<std::int32_t>::max());
    store.setInt("int min", std::numeric_limits<std::int32_t>::min());
    store.setInt("int negative", -1);
    store.setString("string empty", "");
    store.setString("string plain", "bukandorun");
    store.setString("string escapes", "quote \" backslash \\ newline \n tab \t");
    // The first escape sequence is a three-byte UTF-8 character and the second a four-byte one, so
    // both lengths must pass through unchanged.
    store.setString("string unicode", "kucing \xE2\x9C\x93 \xF0\x9F\x90\xB1");
    // The length is given because a string built from the literal alone would end at the NUL and
    // hold just "a".
    store.setString("string nul", std::string("a\0b", 3));
    store.setString("string looks like a number", "58");
    // An empty key is legal, and the key after it needs escaping just as a value does.
    store.setString("", "empty key");
    store.setFloat("key \"quoted\" \xC3\xBC", 1.5f);

    wr::SaveFile file = saveFileIn(root_);
    std::ostringstream err;
    ASSERT_TRUE(file.save(store, err)) << err.str();

    wr::Store loaded = leftovers();
    EXPECT_EQ(file.load(loaded, err), wr::LoadResult::Loaded);
    // The stream was also passed to save, so this shows that neither the write nor the read
    // printed a word.
    EXPECT_EQ(err.str(), "");
    expectSameValues(store.values(), loaded.values());
}

TEST_F(SaveFileTest, FileIsVersionedOneValuePerLineInKeyOrder) {
    // The keys go in as gas, nyawakucing, HighScore and must come out with HighScore first,
    // because the order is by byte and capitals sort before small letters. The file therefore does
    // not depend on the order in which the game stored its values.
    wr::Store store;
    store.setString("gas", "bukandorun");
    store.setInt("nyawakucing", 2);
    store.setFloat("HighScore", 58.0f);
    wr::SaveFile file = saveFileIn(root_);
    std::ostringstream err;
    ASSERT_TRUE(file.save(store, err)) << err.str();
    EXPECT_EQ(file.path(), root_ / "save.json");
    // The whole text is compared, including indentation and the last newline, so a change in
    // layout fails here even if it still loads. Note that 58.0f is written as 58 and stays a float
    // only through its tag.
    EXPECT_EQ(readBytes(file.path()),
              "{\n"
              "  \"format\": \"whisker-run-save\",\n"
              "  \"version\": 1,\n"
              "  \"values\": {\n"
              "    \"HighScore\": {\"float\": 58},\n"
              "    \"gas\": {\"string\": \"bukandorun\"},\n"
              "    \"nyawakucing\": {\"int\": 2}\n"
              "  }\n"
              "}\n");
}

TEST_F(SaveFileTest, AcceptsHandEditedVariations) {
    // One text a person could have typed, with the exact map it must load as.
    struct Case {
        const char* name;
        std::string text;
        wr::Store::Map expected;
    };
    // These texts differ from what save writes but mean something definite. Whole numbers and
    // exponents are fine for a float, an empty "values" counts as Loaded rather than Missing,
    // member order is free, and the unknown member "note" is passed over.
    const std::vector<Case> cases = {
        {"float written as a whole number", validSave(R"("HighScore": {"float": 58})"), {{"HighScore", 58.0f}}},
        {"float written with an exponent", validSave(R"("f": {"float": 2.5e-3})"), {{"f", 2.5e-3f}}},
        {"negative zero float", validSave(R"("f": {"float": -0.0})"), {{"f", -0.0f}}},
        {"no values", validSave(""), {}},
        {"compact, other member order, extra member",
         R"({"values":{"n":{"int":-3}},"note":"edited by hand","version":1,"format":"whisker-run-save"})",
         {{"n", std::int32_t{-3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same save.json, so nothing of the previous text is left.
        writeBytes(root_ / "save.json", c.text);
        wr::SaveFile file = saveFileIn(root_);
        wr::Store store = leftovers();
        std::ostringstream err;
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Loaded) << err.str();
        EXPECT_EQ(err.str(), "");
        expectSameValues(c.expected, store.values());
    }
}

TEST_F(SaveFileTest, MissingFileOrFolderLoadsEmptyQuietly) {
    // Three ways to have no save. The last one fails differently in the system: a path that runs
    // through a plain file gives "not a directory" instead of "no such file", and load must treat
    // both as Missing.
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"empty folder", root_},
        {"folder does not exist", root_ / "not" / "yet"},
        {"folder path goes through a file", root_ / "plain-file" / "saves"},
    };
    // Written before the loop so that it is part of every "before" snapshot.
    writeBytes(root_ / "plain-file", "x");
    for (const auto& [name, dir] : cases) {
        SCOPED_TRACE(name);
        const auto before = snapshot(root_);
        wr::SaveFile file = saveFileIn(dir);
        wr::Store store = leftovers();
        std::ostringstream err;
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Missing);
        EXPECT_EQ(err.str(), "");
        // The store did not start fresh but came from leftovers(), so Missing has to leave it
        // empty rather than untouched.
        EXPECT_TRUE(store.values().empty());
        // A first start has nothing to lose, so saving stays allowed.
        EXPECT_TRUE(file.canSave());
        EXPECT_EQ(snapshot(root_), before) << "loading must not create anything";
    }
}


TEST_F(SaveFileTest, EachSaveKeepsThePreviousOneAsTheBackup) {
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    // Save 0 finds no older file and makes no .bak. From save 1 on, the .bak must equal the
    // save.json of one step earlier: after score 3 is saved it holds the bytes written for score
    // 2.
    for (std::int32_t score = 0; score < 5; ++score) {
        SCOPED_TRACE(score);
        // Read before saving, since save replaces these bytes. At score 0 there is no file to read
        // yet.
        const std::string previous = score == 0 ? "" : readBytes(root_ / "save.json");
        store.setInt("score", score);
        ASSERT_TRUE(file.save(store, err)) << err.str();
        if (score == 0) {
            EXPECT_EQ(namesIn(root_), std::vector<std::string>{"save.json"});
            continue;
        }
        // The full list of names is compared, so a temporary file left behind by a save would fail
        // here too.
        EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"save.json", "save.json.bak"}));
        EXPECT_EQ(readBytes(root_ / "save.json.bak"), previous);
    }
    wr::Store loaded;
    EXPECT_EQ(file.load(loaded, err), wr::LoadResult::Loaded);
    EXPECT_EQ(loaded.getInt("score", -1), 4);
    EXPECT_EQ(err.str(), "");

    // A save.json found at load is good once it loaded: the next save keeps it.
    wr::SaveFile reopened = saveFileIn(root_);
    // A new SaveFile has written nothing itself, so what it knows about save.json comes from this
    // load. It must run before the save below.
    ASSERT_EQ(reopened.load(loaded, err), wr::LoadResult::Loaded);
    const std::string before = readBytes(root_ / "save.json");
    loaded.setInt("score", 5);
    ASSERT_TRUE(reopened.save(loaded, err)) << err.str();
    EXPECT_EQ(readBytes(root_ / "save.json.bak"), before);
}

TEST_F(SaveFileTest, SaveCreatesMissingNestedFolders) {
    // None of the three levels exists yet, so save has to create the whole chain before it can
    // write.
    const fs::path dir = root_ / "share" / "whisker-run" / "profile";
    wr::SaveFile file = saveFileIn(dir);
    wr::Store store;
    store.setString("gas", "bukandorun");
    std::ostringstream err;
    ASSERT_TRUE(file.save(store, err)) << err.str();
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"save.json"});
    wr::Store loaded;
    EXPECT_EQ(file.load(loaded, err), wr::LoadResult::Loaded);
    EXPECT_EQ(loaded.getString("gas", ""), "bukandorun");
}

TEST_F(SaveFileTest, FailedSaveReportsAndChangesNothing) {
    const std::string oldSave = validSave(R"("HighScore": {"float": 58.0})");
    // A way to make a save fail: setup arranges the disk, and fill puts in the value to be saved.
    struct Case {
        const char* name;
        // Prepares the folder under `base` and returns the save folder to use.
        std::function<fs::path(const fs::path& base)> setup;
        std::function<void(wr::Store&)> fill;
    };
    const auto setScore = [](wr::Store& s) { s.setFloat("HighScore", 99.0f); };
    const std::vector<Case> cases = {
        {"folder's parent is a file",
         [](const fs::path& base) {
             writeBytes(base / "blocker", "not a folder");
             return base / "blocker" / "saves";
         },
         setScore},
        {"folder is a file",
         [](const fs::path& base) {
             // Here the save folder's own name is taken by a file, one level lower than in the
             // case above.
             writeBytes(base / "blocker", "not a folder");
             return base / "blocker";
         },
         setScore},
        {"temporary file cannot be created",
         [&oldSave](const fs::path& base) {
             // An old save is present, so the snapshot can show that its bytes survive. The
             // process id matches because the save runs inside this test process.
             writeBytes(base / "save.json", oldSave);
             // Taking the temporary file's name with a folder makes creating it fail.
             fs::create_directories(base / ("save.json.tmp-" + std::to_string(::getpid())) / "x");
             return base;
         },
         setScore},
        {"save.json cannot be replaced",
         [](const fs::path& base) {
             // A file cannot be renamed over a folder, so this save gets as far as its last step
             // and fails there. The temporary file written by then has to be gone again for the
             // snapshots to match.
             fs::create_directories(base / "save.json" / "x");
             return base;
         },
         setScore},
        {"string is not UTF-8",
         [&oldSave](const fs::path& base) {
             // The disk is fine in this case and the value is at fault: the byte 0xFF occurs in no
             // UTF-8 text. The old save must outlive this failure as well.
             writeBytes(base / "save.json", oldSave);
             return base;
         },
         [](wr::Store& s) { s.setString("name", "bad \xFF byte"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps one obstacle from disturbing the next.
        const fs::path base = root_ / c.name;
        fs::create_directories(base);
        const fs::path dir = c.setup(base);
        // Taken after setup, so any difference found later comes from save alone.
        const auto before = snapshot(base);

        wr::Store store;
        c.fill(store);
        wr::SaveFile file(dir);
        std::ostringstream err;
        EXPECT_FALSE(file.save(store, err));
        expectOneLine(err.str());
        // The comparison covers the whole base folder, so it catches changed files as well as
        // folders or temporary files left by the attempt.
        EXPECT_EQ(snapshot(base), before);
    }
}

// The text writeSaveText gives one float.

TEST_F(SaveFileTest, TheBackupIsReadWhenTheSaveIsDamagedOrMissing) {
    // Its values, 40 and 3, are the ones looked for when the backup is read.
    const std::string older = validSave(R"("HighScore": {"float": 40}, "nyawakucing": {"int": 3})");
    // Cut off in the middle of an object, as an interrupted write would leave it.
    const std::string damaged = "{\"format\": \"whisker-run-save\", \"values\": {\"HighScore\"";
    // Differs from the damaged save, so the two copies kept aside cannot be mistaken for each
    // other.
    const std::string badBackup = "not a save either";
    // The state each of the two files is in before load. Folder stands for something that is there
    // but cannot be read as a file.
    enum class Is { Good, Damaged, Missing, Folder };
    struct Case {
        const char* name;
        Is save;
        Is backup;
        wr::LoadResult result;
        std::vector<const char*> said;  // what the one line says, in order
        bool canSave;
    };
    // The backup decides the result: a good one gives Recovered, anything else Corrupt. The save
    // decides canSave: a damaged file is moved away and a missing one is no obstacle, but a folder
    // stays where it is, so saving is off for the session even though the backup was read.
    const std::vector<Case> cases = {
        {"damaged save, good backup",
         Is::Damaged,
         Is::Good,
         wr::LoadResult::Recovered,
         {"is damaged", "moved it to", "read the previous save"},
         true},
        {"no save, good backup",
         Is::Missing,
         Is::Good,
         wr::LoadResult::Recovered,
         {"is missing", "read the previous save"},
         true},
        {"save is a folder, good backup",
         Is::Folder,
         Is::Good,
         wr::LoadResult::Recovered,
         {"could not be read", "left it in place", "read the previous save", "not saving this session"},
         false},
        {"both damaged",
         Is::Damaged,
         Is::Damaged,
         wr::LoadResult::Corrupt,
         {"is damaged", "moved it to", "damaged too", "moved it to", "started with empty progress"},
         true},
        {"no save, damaged backup",
         Is::Missing,
         Is::Damaged,
         wr::LoadResult::Corrupt,
         {"is missing", "damaged too", "moved it to", "started with empty progress"},
         true},
        {"damaged save, backup is a folder",
         Is::Damaged,
         Is::Folder,
         wr::LoadResult::Corrupt,
         {"is damaged", "could not be read either", "left it in place", "started with empty progress"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        // Missing matches none of the branches and creates nothing. The "inside" folder keeps the
        // folder case from being empty and serves as the mark checked after the second save.
        const auto put = [&](const char* name, Is is, const std::string& bad) {
            if (is == Is::Good) writeBytes(dir / name, older);
            if (is == Is::Damaged) writeBytes(dir / name, bad);
            if (is == Is::Folder) fs::create_directories(dir / name / "inside");
        };
        put("save.json", c.save, damaged);
        put("save.json.bak", c.backup, badBackup);

        wr::SaveFile file = saveFileIn(dir);
        wr::Store store = leftovers();
        std::ostringstream err;
        ASSERT_EQ(file.load(store, err), c.result) << err.str();
        expectOneLine(err.str());
        // Each search starts where the previous words were found, which enforces the order. With
        // both files damaged, the second "moved it to" is looked for from "damaged too" onwards,
        // so the first one cannot satisfy it.
        std::size_t at = 0;
        for (const char* words : c.said) {
            at = err.str().find(words, at);
            ASSERT_NE(at, std::string::npos) << "\"" << words << "\" in order in: " << err.str();
        }
        EXPECT_EQ(file.canSave(), c.canSave);
        if (c.backup == Is::Good) {
            EXPECT_EQ(store.getFloat("HighScore", 0.0f), 40.0f);
            EXPECT_EQ(store.getInt("nyawakucing", 0), 3);
            EXPECT_NE(err.str().find((dir / "save.json.bak").string()), std::string::npos) << err.str();
        } else {
            // With no readable save the session starts empty, whatever the store held before load.
            EXPECT_TRUE(store.values().empty());
        }
        // Every damaged file is kept, under its own name.
        const fs::path saveCopy = dir / (std::string("save.json.corrupt-") + kStamp);
        const fs::path backupCopy = dir / (std::string("save.json.bak.corrupt-") + kStamp);
        // corruptCopy() speaks of save.json alone. When only the backup was damaged it is an empty
        // path, although a copy of the backup exists.
        EXPECT_EQ(file.corruptCopy(), c.save == Is::Damaged ? saveCopy : fs::path());
        EXPECT_EQ(fs::exists(backupCopy), c.backup == Is::Damaged);
        if (c.save == Is::Damaged) {
            EXPECT_EQ(readBytes(saveCopy), damaged);
        }
        if (c.backup == Is::Damaged) {
            EXPECT_EQ(readBytes(backupCopy), badBackup);
        }

        // Two saves: the first cannot take the missing or damaged save.json as a backup, so
        // the recovered backup stays until the second replaces it with the first.
        const auto before = snapshot(dir);
        store.setFloat("HighScore", 41.0f);
        std::ostringstream saveErr;
        EXPECT_EQ(file.save(store, saveErr), c.canSave) << saveErr.str();
        // With saving off, save returns false and leaves the unreadable save.json and the good
        // backup as they are.
        if (!c.canSave) {
            EXPECT_EQ(snapshot(dir), before);
            continue;
        }
        EXPECT_EQ(saveErr.str(), "");
        // Now save.json holds 41 and a good backup still holds 40. The second save writes 42 and
        // may move the 41 to the .bak, because this object wrote that file itself.
        const std::string first = readBytes(dir / "save.json");
        if (c.backup == Is::Good) {
            EXPECT_EQ(readBytes(dir / "save.json.bak"), older);
        }
        store.setFloat("HighScore", 42.0f);
        EXPECT_TRUE(file.save(store, saveErr)) << saveErr.str();
        // A folder in the backup's place does not make the save fail; save.json is still replaced,
        // just without a backup.
        if (c.backup == Is::Folder) {
            EXPECT_TRUE(fs::is_directory(dir / "save.json.bak" / "inside"))
                << "a backup it could not read is left alone";
        } else {
            EXPECT_EQ(readBytes(dir / "save.json.bak"), first);
        }
        // A new SaveFile reads the folder, so the 42 comes from disk and not from anything the
        // first object remembers.
        wr::Store reloaded;
        EXPECT_EQ(saveFileIn(dir).load(reloaded, saveErr), wr::LoadResult::Loaded) << saveErr.str();
        EXPECT_EQ(reloaded.getFloat("HighScore", 0.0f), 42.0f);
    }
}

TEST_F(SaveFileTest, FailingSavesSayItOnceAMinuteAndTryAgainAtTheNextChange) {
    auto now = fixedTime();
    // The clock captures now by reference, so assigning to now moves the time this SaveFile sees,
    // without any sleeping.
    wr::SaveFile file(root_, [&now] { return now; });
    const std::string old = validSave(R"("HighScore": {"float": 58})");
    writeBytes(root_ / "save.json", old);
    wr::Store store;
    std::ostringstream loadErr;
    // Loading first makes 58 the known state on disk before any save is attempted.
    ASSERT_EQ(file.load(store, loadErr), wr::LoadResult::Loaded);

    // Taking the temporary file's name with a folder makes every save fail, as a read-only
    // or full folder does (permission bits do not stop root).
    const fs::path blocker = root_ / ("save.json.tmp-" + std::to_string(::getpid()));
    // Both helpers can be repeated: creating existing folders and removing absent ones do nothing,
    // so neighbouring steps may ask for the same state.
    const auto block = [&] { fs::create_directories(blocker / "x"); };
    const auto unblock = [&] { fs::remove_all(blocker); };
    using std::chrono::seconds;
    // One call of save at a given second, with what it must return, print and leave on disk.
    struct Step {
        int at;            // seconds after the first failure
        bool blocked;      // the folder refuses the save
        float score;       // the value saved
        bool saved;        // save() returns true
        const char* said;  // what the one line says, or "" for silence
        bool onDisk;       // save.json now holds the score
    };
    // The saves at 1, 30 and 32 fail silently, which makes the 3 reported at 60; the call at 31
    // had no new value and does not count. At 63 a new failure stays silent because the last
    // message is 3 seconds old. The unchanged 7 is tried again at 130, 67 seconds after that
    // failure, is skipped at 131 although the folder is free, and succeeds at 190, exactly 60
    // seconds after the last try.
    const std::vector<Step> steps = {
        {0, true, 1.0f, false, "trying again at the next change", false},
        {1, true, 2.0f, false, "", false},
        {30, true, 3.0f, false, "", false},
        // The folder is fine again, but nothing changed: no attempt yet.
        {31, false, 3.0f, false, "", false},
        {32, true, 4.0f, false, "", false},
        {60, true, 5.0f, false, "(3 more failed saves since the last message)", false},
        {61, true, 5.0f, false, "", false},
        {62, false, 6.0f, true, "", true},
        {63, true, 7.0f, false, "", false},               // within a minute of the last message
        {130, true, 7.0f, false, "trying again", false},  // unchanged, but a minute on: tried
        {131, false, 7.0f, false, "", false},
        {190, false, 7.0f, true, "", true},  // a minute after the last try
    };
    // A copy of the starting time, because now is overwritten in every step and the offsets all
    // count from the first failure.
    const auto start = now;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        now = start + seconds(step.at);
        step.blocked ? block() : unblock();
        // Read before the save, so a failed step can be compared with what the step before it
        // left.
        const std::string before = readBytes(root_ / "save.json");
        store.setFloat("HighScore", step.score);
        std::ostringstream err;
        EXPECT_EQ(file.save(store, err), step.saved);
        if (*step.said == '\0') {
            EXPECT_EQ(err.str(), "");
        } else {
            expectOneLine(err.str());
            EXPECT_NE(err.str().find(step.said), std::string::npos) << err.str();
            // The message has to name the path that got in the way, here the temporary file's.
            EXPECT_NE(err.str().find(blocker.string()), std::string::npos) << "says what failed: " << err.str();
        }
        wr::Store onDisk;
        std::ostringstream readErr;
        // A separate object does the reading, so the failure count and the retry time inside file
        // are not disturbed.
        ASSERT_EQ(wr::SaveFile(root_).load(onDisk, readErr), wr::LoadResult::Loaded) << readErr.str();
        if (step.onDisk) {
            EXPECT_EQ(onDisk.getFloat("HighScore", 0.0f), step.score);
        } else {
            EXPECT_EQ(readBytes(root_ / "save.json"), before) << "a failed save leaves the file as it was";
        }
    }
}

// The game as a player with a read-only save folder runs it: it plays on, says so once, and
// once more when the last try at exit fails too.
TEST_F(SaveFileTest, TheGamePlaysOnWithAnUnwritableSaveFolderAndSaysSoOnceAndAtExit) {
    // With a plain file as its parent the save folder can never be created, not even by root.
    writeBytes(root_ / "blocker", "a file where the save folder's parent should be");
    std::string script;
    // Every frame follows a changed counter, so there is a reason to save 300 times over, yet only
    // two lines may reach stderr.
    for (int i = 1; i <= 300; ++i) script += "store KillCounter int " + std::to_string(i) + "\nframes 1\n";
    // Nothing can have reached the disk, so the 300 expected here has to come from the running
    // game.
    script += "expect saved KillCounter 300\n";
    writeBytes(root_ / "script.txt", script);
    const wr::testing::Outcome r = wr::testing::runHeadless(
        wr::testing::kGameBinary, root_ / "script.txt", wr::testing::kSourceDataDir, root_ / "blocker" / "save", root_);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 500);
    // Splits stderr after its first line. The rest must again be exactly one line, which limits
    // the whole output to two.
    const auto lineEnd = r.err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << r.err;
    const std::string first = r.err.substr(0, lineEnd + 1);
    const std::string atExit = r.err.substr(lineEnd + 1);
    expectOneLine(first);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the line.
    EXPECT_EQ(first.rfind("Could not save progress: ", 0), 0u) << r.err;
    EXPECT_NE(first.find("at most once a minute"), std::string::npos) << r.err;
    expectOneLine(atExit);
    EXPECT_EQ(atExit.rfind("Could not save progress at exit: ", 0), 0u) << r.err;
    EXPECT_NE(atExit.find("the progress since the last save is lost"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(root_ / "blocker"), "a file where the save folder's parent should be");
}

TEST(DefaultSaveDir, FollowsXdgDataHomeThenHomeAndSaysWhereSavesGoWithoutEither) {
    // For both variables nullopt means unset and "" means set but empty; the cases expect the same
    // folder for either.
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    // Without a home the saves go to the working folder, which the one line names in full.
    const fs::path here = fs::current_path() / "whisker-run-data";
    // An absolute XDG_DATA_HOME wins, then a non-empty HOME with .local/share added, then the
    // working folder. A relative "data/xdg" is ignored: with HOME=/home/cat the result is
    // /home/cat/.local/share/whisker-run. A trailing slash must not change the path.
    const std::vector<Case> cases = {
        {"xdg absolute", "/data/xdg", "/home/cat", "/data/xdg/whisker-run"},
        {"xdg with trailing slash", "/data/xdg/", "/home/cat", "/data/xdg/whisker-run"},
        {"xdg absolute, no home", "/data/xdg", std::nullopt, "/data/xdg/whisker-run"},
        {"xdg unset", std::nullopt, "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"xdg empty", "", "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"xdg relative", "data/xdg", "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"nothing set", std::nullopt, std::nullopt, here},
        {"home empty", std::nullopt, "", here},
        {"home and xdg empty", "", "", here},
        {"xdg relative, no home", "data/xdg", std::nullopt, here},
    };

    struct SavedVar {
        const char* name;
        std::optional<std::string> value;
    };
    // Filled before the first change, because the loop overwrites both variables for the whole
    // process.
    std::vector<SavedVar> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        // The text is copied into a string at once, since a later setenv or unsetenv may
        // invalidate the pointer.
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        std::ostringstream err;
        EXPECT_EQ(wr::defaultSaveDir(err), c.expected);
        // Only the fall back to the working folder is worth a message, as the player would not
        // expect saves there. It must also name HOME, the variable that would change it.
        if (c.expected == here) {
            expectOneLine(err.str());
            EXPECT_NE(err.str().find("saved in " + here.string()), std::string::npos) << err.str();
            EXPECT_NE(err.str().find("HOME"), std::string::npos) << err.str();
        } else {
            EXPECT_EQ(err.str(), "");
        }
    }
    // Tests that run later in this process, and programs they start, see the original values
    // again. The checks in the loop are EXPECTs, which do not return early, so a mismatch still
    // reaches this line.
    for (const SavedVar& v : saved) put(v.name, v.value);
}


}  // namespace
