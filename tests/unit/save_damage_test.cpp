/*
 * Feeds damaged, mistyped, too deeply nested or unreadable save files to `wr::SaveFile` and checks
 * that a bad file costs the player neither its bytes nor the ability to save. Most tests follow
 * one path: write raw bytes into a folder, load them into a store that already holds something,
 * then look at the result code, the emptied store, the single error line and the names left in the
 * folder. A corrupt file must be renamed to a stamped copy before a save may write save.json
 * again; where that rename fails, or save.json is a folder, saving stays blocked. The fixture's
 * fixed clock makes the copy's name predictable, except in the last test, which runs the real
 * driver as a separate process.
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

// Each row is one way a file can be bad, and all of them must end the same way: Corrupt, an empty
// store, the bytes kept under the stamped name, and saving still possible. Only the hint in the
// message differs.
TEST_F(SaveFileTest, CorruptFileIsMovedAsideAndProgressStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* hint;  // what the message must say went wrong
    };
    // The text is 113 bytes long, so the truncated case keeps the first 56 and stops right after
    // the brace that opens "values". The trailing garbage case uses the whole text plus one brace
    // too many.
    const std::string good = validSave(R"("HighScore": {"float": 58.0}, "nyawakucing": {"int": 2})");
    // The rows go from broken syntax through a wrong envelope to wrong single values. Neighbouring
    // rows probe separate limits: 2147483648 is one above the largest int32 and gets the 32-bit
    // message, while the 20-digit integer exceeds uint64 and is reported as not a whole number.
    // Likewise 1e39 fits a double but not a float, whose maximum is about 3.4e38, and 1e999 does
    // not even fit a double.
    const std::vector<Case> cases = {
        {"garbage", "garbage\x01\xff\n", "not valid JSON"},
        {"empty file", "", "empty"},
        {"only whitespace", " \n\t\n", "not valid JSON"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"trailing garbage", good + "}", "not valid JSON"},
        {"invalid UTF-8 in a string", validSave("\"k\": {\"string\": \"\xC3\x28\"}"), "not valid JSON"},
        {"top level is an array", "[1, 2]", "top level"},
        {"top level is null", "null", "top level"},
        {"format missing", R"({"version": 1, "values": {}})", "format"},
        {"another format", R"({"format": "cat-save", "version": 1, "values": {}})", "format"},
        {"version missing", R"({"format": "whisker-run-save", "values": {}})", "version"},
        {"version as a string", R"({"format": "whisker-run-save", "version": "1", "values": {}})", "version"},
        {"newer version", R"({"format": "whisker-run-save", "version": 2, "values": {}})", "version 2"},
        {"values missing", R"({"format": "whisker-run-save", "version": 1})", "values"},
        {"values is an array", R"({"format": "whisker-run-save", "version": 1, "values": []})", "values"},
        {"value is a bare number", validSave(R"("a": 5)"), "\"a\""},
        {"value names no type", validSave(R"("a": {})"), "\"a\""},
        {"value names two types", validSave(R"("a": {"int": 1, "float": 1.0})"), "\"a\""},
        {"unknown type name", validSave(R"("a": {"double": 1.0})"), "unknown type \"double\""},
        {"int holding a fraction", validSave(R"("a": {"int": 1.5})"), "not a whole number"},
        {"int holding a string", validSave(R"("a": {"int": "1"})"), "not a whole number"},
        {"int holding a bool", validSave(R"("a": {"int": true})"), "not a whole number"},
        {"int just above int32", validSave(R"("a": {"int": 2147483648})"), "32-bit"},
        {"int just below int32", validSave(R"("a": {"int": -2147483649})"), "32-bit"},
        {"int beyond uint64", validSave(R"("a": {"int": 99999999999999999999})"), "not a whole number"},
        {"float holding a string", validSave(R"("a": {"float": "58"})"), "float holds the string"},
        // What older versions wrote for NaN and the infinities: the store keeps none of them.
        {"float holding nan", validSave(R"("HighScore": {"float": "nan"})"), "no NaN or infinity"},
        {"float holding inf", validSave(R"("HighScore": {"float": "inf"})"), "no NaN or infinity"},
        {"float holding -inf", validSave(R"("a": {"float": "-inf"})"), "no NaN or infinity"},
        {"float holding null", validSave(R"("a": {"float": null})"), "not a number"},
        {"float beyond float range", validSave(R"("a": {"float": 1e39})"), "float range"},
        {"number overflowing double", validSave(R"("a": {"float": 1e999})"), "overflow"},
        {"string holding a number", validSave(R"("a": {"string": 5})"), "not a string"},
        {"bad entry after good ones", validSave(R"("a": {"int": 1}, "b": {"int": []})"), "\"b\""},
        {"value given twice", validSave(R"("HighScore": {"float": 58}, "HighScore": {"float": 3})"),
         "\"HighScore\" is given twice"},
        {"member given twice", R"({"format": "whisker-run-save", "version": 1, "values": {}, "values": {}})",
         "\"values\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the listing below exact: whatever an earlier case left
        // behind would otherwise show up in it.
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        writeBytes(dir / "save.json", c.bytes);

        wr::SaveFile file = saveFileIn(dir);
        // The store starts with one stale value, so an empty store afterwards proves that the
        // failed load cleared it rather than left it untouched.
        wr::Store store = leftovers();
        std::ostringstream err;
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
        EXPECT_TRUE(store.values().empty());

        const fs::path copy = dir / (std::string("save.json.corrupt-") + kStamp);
        EXPECT_EQ(file.corruptCopy(), copy);
        // The copy must be the sole entry: save.json has been moved, not duplicated, and no
        // temporary file stays behind.
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{copy.filename().string()});
        EXPECT_EQ(readBytes(copy), c.bytes);

        expectOneLine(err.str());
        EXPECT_NE(err.str().find(file.path().string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(copy.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.hint), std::string::npos) << err.str();

        // Saving afterwards works and does not touch the kept copy.
        EXPECT_TRUE(file.canSave());
        wr::Store fresh;
        fresh.setInt("nyawakucing", 3);
        std::ostringstream saveErr;
        EXPECT_TRUE(file.save(fresh, saveErr)) << saveErr.str();
        EXPECT_EQ(readBytes(copy), c.bytes);
        // Loading through the same object again shows that the earlier Corrupt result does not
        // stick once a good save.json is in place.
        wr::Store reloaded;
        EXPECT_EQ(file.load(reloaded, saveErr), wr::LoadResult::Loaded) << saveErr.str();
        expectSameValues(fresh.values(), reloaded.values());
    }
}

// The clock stands still, so all three bad files ask for the same copy name. The first takes it as
// it is, and later ones get "-1" and "-2". Each file has its own text, so a copy that replaced
// another would show in the reads at the end.
TEST_F(SaveFileTest, CorruptCopyNeverReplacesAnEarlierOne) {
    const std::string copyName = std::string("save.json.corrupt-") + kStamp;
    writeBytes(root_ / copyName, "first bad file");
    writeBytes(root_ / "save.json", "second bad file");
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
    EXPECT_EQ(file.corruptCopy(), root_ / (copyName + "-1"));

    // Same second again.
    writeBytes(root_ / "save.json", "third bad file");
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
    EXPECT_EQ(file.corruptCopy(), root_ / (copyName + "-2"));

    EXPECT_EQ(readBytes(root_ / copyName), "first bad file");
    EXPECT_EQ(readBytes(root_ / (copyName + "-1")), "second bad file");
    EXPECT_EQ(readBytes(root_ / (copyName + "-2")), "third bad file");
    EXPECT_FALSE(fs::exists(root_ / "save.json"));
}

TEST_F(SaveFileTest, CorruptFileThatCannotBeMovedBlocksSavingUntilAGoodLoad) {
    // Running as root ignores permission bits, so make the rename fail on length instead:
    // the folder path is chosen so that "save.json" still fits in PATH_MAX (4096 with the
    // terminating NUL) but the longer corrupt copy name does not.
    const std::size_t target = 4096 - std::string("/save.json.corrupt-").size() - std::string(kStamp).size() + 4;
    // The target is 4096 - 19 - 16 + 4 = 4065 characters. Adding "/save.json" gives 4075, which
    // fits, while the corrupt copy's path comes to 4100, above the 4095 that PATH_MAX leaves
    // besides the NUL. The temporary name needed by the last save still fits: with a seven-digit
    // pid it reaches 4087.
    fs::path dir = root_;
    while (dir.string().size() < target) {
        // Room left for one more component after its '/'; split so none ends up empty.
        const std::size_t left = target - dir.string().size() - 1;
        // No component gets longer than 200, well under the usual limit of 255 for one name.
        // Halving between 201 and 400 keeps the remainder from being too small for a slash and a
        // name: with 300 left it adds 150, and the next round has 149 left and takes them all.
        dir /= std::string(left > 400 ? 200 : left > 200 ? left / 2 : left, 'd');
    }
    // If the lengths were off, the rename might succeed or save.json itself might not open, and
    // the test would exercise another failure than the one it is about.
    ASSERT_EQ(dir.string().size(), target);
    ASSERT_LT((dir / "save.json").string().size(), 4096u);
    fs::create_directories(dir);
    const std::string bad = "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {\"HighScore\": {\"float\"";
    writeBytes(dir / "save.json", bad);

    wr::SaveFile file = saveFileIn(dir);
    wr::Store store = leftovers();
    std::ostringstream err;
    // The result is still Corrupt, as for a file that could be moved. What tells the two apart is
    // `canSave()` being false and `corruptCopy()` being empty.
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(file.canSave());
    EXPECT_TRUE(file.corruptCopy().empty());
    expectOneLine(err.str());
    EXPECT_NE(err.str().find("could not be moved aside"), std::string::npos) << err.str();
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"save.json"});

    wr::Store progress;
    progress.setFloat("HighScore", 12.0f);
    std::ostringstream saveErr;
    // Saving here would destroy the sole copy of the player's data, so it must be refused with a
    // message and leave both the bytes and the folder's listing as they were.
    EXPECT_FALSE(file.save(progress, saveErr));
    expectOneLine(saveErr.str());
    EXPECT_EQ(readBytes(dir / "save.json"), bad);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"save.json"});

    // The player repairs the file; loading it lifts the block.
    writeBytes(dir / "save.json", validSave(R"("HighScore": {"float": 40.0})"));
    std::ostringstream loadErr;
    EXPECT_EQ(file.load(store, loadErr), wr::LoadResult::Loaded) << loadErr.str();
    EXPECT_TRUE(file.canSave());
    // The store being saved holds 12 while the repaired file holds 40. The save is accepted all
    // the same, since the block depends on the last load and not on which score is higher.
    EXPECT_TRUE(file.save(progress, loadErr)) << loadErr.str();
}

TEST_F(SaveFileTest, SaveJsonThatIsNotAFileIsLeftAloneAndNotOverwritten) {
    // The inner folder gives save.json contents, so the test can see that they survive both the
    // load and the refused save.
    fs::create_directories(root_ / "save.json" / "inside");
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store = leftovers();
    std::ostringstream err;
    // Something that is not a file counts as Unreadable rather than Corrupt: it is not moved
    // aside, and saving is blocked because writing would have to replace it.
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Unreadable);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(file.canSave());
    expectOneLine(err.str());

    std::ostringstream saveErr;
    EXPECT_FALSE(file.save(leftovers(), saveErr));
    expectOneLine(saveErr.str());
    EXPECT_TRUE(fs::is_directory(root_ / "save.json" / "inside"));
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{"save.json"});
}

// A parser that recurses once per level could run out of stack on such input, so depth has to be
// judged first. The row of brackets never closed shows that order: it is also invalid JSON, yet
// the message must speak of nesting.
TEST_F(SaveFileTest, DeepNestingIsSetAsideWithoutParsing) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fileName;
        bool accepted;
    };
    const std::size_t limit = static_cast<std::size_t>(wr::kMaxSaveNesting);
    // An escaped quote must not end a string: the brackets after it are still inside it.
    const std::string bracketsInString =
        validSave(R"("HighScore": {"float": 58}, "name": {"string": ")" + repeated(R"([{\")", 100000) + "\"}");
    // `saveWithDeepNote(n)` nests n + 1 levels, because the document's own object counts too.
    // Passing the limit therefore goes one level over and is refused, while limit - 1 lands
    // exactly on it and is accepted. The bracket string holds 200000 opening brackets, none of
    // which may count.
    const std::vector<Case> cases = {
        {"a value 100000 arrays deep", deepSave(100000), "save.json", false},
        {"the same in the settings file", deepSave(100000), "settings.json", false},
        {"100000 brackets never closed", repeated("[", 100000), "save.json", false},
        {"an extra member 100000 objects deep", saveWithDeepNote(100000), "save.json", false},
        {"one level past the limit", saveWithDeepNote(limit), "save.json", false},
        {"exactly at the limit", saveWithDeepNote(limit - 1), "save.json", true},
        {"brackets inside strings", bracketsInString, "save.json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        writeBytes(dir / c.fileName, c.bytes);
        wr::SaveFile file(dir, fixedTime, c.fileName, wr::keys::all);
        wr::Store store = leftovers();
        std::ostringstream err;
        // An accepted file stays where it is and there is no copy to look for, so these rows check
        // the value and silence, then skip the rest.
        if (c.accepted) {
            EXPECT_EQ(file.load(store, err), wr::LoadResult::Loaded) << err.str();
            EXPECT_EQ(err.str(), "");
            EXPECT_EQ(store.getFloat("HighScore", 0.0f), 58.0f);
            continue;
        }
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
        EXPECT_TRUE(store.values().empty());
        expectOneLine(err.str());
        EXPECT_NE(err.str().find("nested more than " + std::to_string(limit) + " levels"), std::string::npos)
            << err.str().substr(0, 300);
        // The copy takes its name from the file that was loaded, so a bad settings.json becomes
        // settings.json.corrupt- plus the stamp.
        const fs::path copy = dir / (std::string(c.fileName) + ".corrupt-" + kStamp);
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{copy.filename().string()});
        EXPECT_EQ(readBytes(copy), c.bytes);
        EXPECT_TRUE(file.canSave());
    }
}

TEST_F(SaveFileTest, KnownKeyStoredWithAnotherTypeIsSetAsideBeforeAnythingOverwritesIt) {
    // The player's report: the high score was stored as an int, the hearts as a string.
    const std::string report =
        R"({"format":"whisker-run-save","version":1,"values":{"nyawakucing":{"string":"3"},"HighScore":{"int":58}}})";
    writeBytes(root_ / "save.json", report);
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store = leftovers();
    std::ostringstream err;
    // Both values have the wrong type, but the load reports just one line, and it names HighScore
    // even though that key comes second in the file.
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
    expectOneLine(err.str());
    EXPECT_NE(err.str().find(R"(value "HighScore" is an int, but the game reads it as a float)"), std::string::npos)
        << err.str();
    const fs::path copy = root_ / (std::string("save.json.corrupt-") + kStamp);
    wr::Store fresh;
    fresh.set(wr::keys::HighScore, 3.0f);
    // This save puts a score of 3 into a new save.json, which is the moment the old 58 would be
    // lost had the file not been moved first.
    ASSERT_TRUE(file.save(fresh, err));
    EXPECT_EQ(readBytes(copy), report) << "the high score of 58 is still there to recover";

    // Every key the game knows, in each type it is not read as.
    const std::vector<std::pair<std::size_t, std::string>> typed = {
        {0, R"({"int": 2})"}, {1, R"({"float": 2.5})"}, {2, R"({"string": "2"})"}};
    // Turns a key's type into the index used in the table above: 0 for int, 1 for float, 2 for
    // string. Comparing the two tells which of the three values is the right one for the key.
    const auto indexOf = [](wr::keys::KeyType t) {
        return t == wr::keys::KeyType::Integer ? 0u : t == wr::keys::KeyType::Float ? 1u : 2u;
    };
    // Each known key is loaded three times, once per stored type. One load must succeed in silence
    // and the other two must be set aside with the key named.
    for (const wr::keys::KeyInfo& key : wr::keys::all) {
        for (const auto& [index, value] : typed) {
            const bool right = index == indexOf(key.type);
            SCOPED_TRACE(std::string(key.name) + " as " + value);
            const fs::path dir = root_ / (std::string(key.name) + std::to_string(index));
            fs::create_directories(dir);
            writeBytes(dir / "save.json", validSave("\"" + std::string(key.name) + "\": " + value));
            wr::SaveFile keyed = saveFileIn(dir);
            std::ostringstream keyErr;
            EXPECT_EQ(keyed.load(store, keyErr), right ? wr::LoadResult::Loaded : wr::LoadResult::Corrupt);
            if (right) {
                EXPECT_EQ(keyErr.str(), "");
                // The same store serves every round, so a size of 1 also shows that a load
                // replaces the earlier contents instead of adding to them.
                EXPECT_EQ(store.values().size(), 1u);
            } else {
                expectOneLine(keyErr.str());
                EXPECT_NE(keyErr.str().find("\"" + std::string(key.name) + "\""), std::string::npos) << keyErr.str();
            }
        }
    }
}

TEST_F(SaveFileTest, KeysOutsideTheKnownListKeepWhateverSoundTypeTheyHold) {
    // A key of a newer version, or one the game reads under another name, is kept.
    writeBytes(root_ / "save.json",
               validSave(R"("HighScore": {"float": 58}, "later key": {"string": "x"}, "muted": {"string": "1"})"));
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    // Type checks apply to listed keys. "muted" is not among the keys given for save.json, so its
    // string is kept just like that of "later key".
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Loaded) << err.str();
    EXPECT_EQ(store.getString("later key", ""), "x");
    EXPECT_EQ(store.getString("muted", ""), "1");

    // Another file of the folder checks its own keys.
    static constexpr std::array<wr::keys::KeyInfo, 1> settingsKeys{{{"muted", wr::keys::KeyType::Integer}}};
    // The roles are swapped here: the settings list knows "muted" alone, so HighScore as a string
    // raises no complaint and "muted" is the key the error has to name.
    writeBytes(root_ / "settings.json", validSave(R"("HighScore": {"string": "x"}, "muted": {"string": "1"})"));
    wr::SaveFile settings(root_, fixedTime, "settings.json", settingsKeys);
    std::ostringstream settingsErr;
    EXPECT_EQ(settings.load(store, settingsErr), wr::LoadResult::Corrupt);
    EXPECT_NE(settingsErr.str().find(R"("muted" is a string)"), std::string::npos) << settingsErr.str();
}

TEST_F(SaveFileTest, LoadRemovesOnlyStaleTemporaryFilesOfItsOwnFile) {
    // A process that has ended: its pid stays free for the few moments the test takes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // `_exit` ends the child at once, without running exit handlers or flushing buffers copied
    // from the test process, so the child cannot repeat its output.
    if (child == 0) ::_exit(0);
    // The child must be reaped: until then it is a zombie whose pid still counts as existing, and
    // files carrying that pid would look as if their writer were alive.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(::getppid());

    const std::vector<std::string> removed = {
        "save.json.tmp-" + dead,                        // its writer was killed
        "save.json.tmp-" + std::to_string(::getpid()),  // ours, from a process that had our pid
        "save.json.tmp-1",                              // a live pid, but untouched for minutes
        "save.json.bak.tmp-" + dead,                    // a backup being made when it was killed
    };
    // Apart from the live writer's files and those of settings.json, these are near misses of the
    // name pattern: a leading zero, a suffix, a missing or negative number, a prefix, and a number
    // too large for 64 bits. A loose match would delete files that belong to someone else.
    const std::vector<std::string> kept = {
        "save.json.tmp-" + live,  // a live process may be writing it right now
        "settings.json.tmp-" + dead,
        "settings.json.bak.tmp-" + dead,
        "save.json.bak.tmp-" + live,
        "save.json.tmp-0" + dead,
        "save.json.tmp-" + dead + ".bak",
        "save.json.tmp-" + dead + "x",
        "save.json.tmp-",
        "save.json.tmp--" + dead,
        "xsave.json.tmp-" + dead,
        "save.json.tmp-99999999999999999999",
    };
    for (const std::string& name : removed) writeBytes(root_ / name, "half a save");
    for (const std::string& name : kept) writeBytes(root_ / name, "not ours to remove");
    // Pid 1 is always running, so age alone must condemn this file. The parent's file has just
    // been written and stays.
    fs::last_write_time(root_ / "save.json.tmp-1", fs::file_time_type::clock::now() - std::chrono::minutes(3));
    // A folder and a symbolic link get names that fit the pattern, with a digit added to keep them
    // distinct: for pid 4321 they end in 43210 and 43211. Their kind, not their name, must save
    // them from removal.
    fs::create_directories(root_ / ("save.json.tmp-" + dead + "0") / "inside");
    fs::create_symlink(root_ / kept.front(), root_ / ("save.json.tmp-" + dead + "1"));
    writeBytes(root_ / "save.json", validSave(R"("HighScore": {"float": 58})"));

    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Loaded);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(store.getFloat("HighScore", 0.0f), 58.0f);

    // `namesIn` returns sorted names, so the expected list is sorted before the two are compared.
    // The exact match catches both a stale file left over and one removed wrongly.
    std::vector<std::string> expected = kept;
    expected.push_back("save.json");
    expected.push_back("save.json.tmp-" + dead + "0");
    expected.push_back("save.json.tmp-" + dead + "1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(root_), expected);

    // The settings file clears its own, even when there is no settings file yet.
    wr::SaveFile settings(root_, fixedTime, "settings.json");
    // Clearing must not depend on finding a file to load: the result is Missing, and the dead
    // writer's temporary file is gone all the same.
    EXPECT_EQ(settings.load(store, err), wr::LoadResult::Missing);
    EXPECT_FALSE(fs::exists(root_ / ("settings.json.tmp-" + dead)));
}

// The driver as the player's reports ran it: it must start, keep the file aside and save.
TEST_F(SaveFileTest, BadSavesNeitherStopTheDriverNorGetOverwritten) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nested 100000 deep", deepSave(100000)},
        {"high score stored as an int",
         R"({"format":"whisker-run-save","version":1,"values":{"nyawakucing":{"string":"3"},"HighScore":{"int":58}}})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path work = root_ / name;
        const fs::path saveDir = work / "save";
        writeBytes(saveDir / "save.json", bytes);
        // The script first expects no saved HighScore, which holds if the bad file was set aside
        // and progress began empty. It then stores 12 and runs one frame, giving the driver
        // something to save.
        writeBytes(work / "script.txt", "expect saved HighScore absent\nstore HighScore float 12\nframes 1\n");
        const wr::testing::Outcome r = wr::testing::runHeadless(wr::testing::kTestbedBinary, work / "script.txt",
                                                                wr::testing::kTestDataDir, saveDir, work);
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
        // One line for the whole run means that the load reported the bad file and that neither
        // the frame nor the exit had anything to add.
        expectOneLine(r.err);

        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(saveDir)) {
            // The driver stamps the copy with its own clock, so the full name is unknown here and
            // the prefix has to do. Collecting the contents in a list checks at once that there is
            // exactly one copy and that its bytes are unchanged.
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) aside.push_back(readBytes(e.path()));
        }
        EXPECT_EQ(aside, std::vector<std::string>{bytes});
        wr::Store saved;
        std::ostringstream err;
        // A new SaveFile reads the folder back, so the 12 must really have reached the disk in a
        // form that loads.
        EXPECT_EQ(wr::SaveFile(saveDir).load(saved, err), wr::LoadResult::Loaded) << err.str();
        EXPECT_EQ(saved.getFloat("HighScore", 0.0f), 12.0f);
    }
}


}  // namespace
