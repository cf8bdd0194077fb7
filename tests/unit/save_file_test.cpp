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

#include "headless_process.hpp"
#include "state/save_keys.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace {

// 2026-12-23 05:12:33 UTC, the time every corrupt copy in these tests is stamped with.
constexpr const char* kStamp = "20261223T051233Z";
std::chrono::system_clock::time_point fixedTime() {
    using namespace std::chrono;
    return sys_days{year{2026} / December / 23} + hours{5} + minutes{12} + seconds{33};
}

using wr::testing::readBytes;
using wr::testing::writeBytes;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything below `root`: relative path -> file bytes, or "<dir>" for a folder.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).string();
        tree[rel] = entry.is_directory() ? "<dir>" : readBytes(entry.path());
    }
    return tree;
}

// The error output must be exactly one non-empty line.
void expectOneLine(const std::string& err) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n') << err;
    EXPECT_GT(err.size(), 1u) << err;
}

bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expectSameValues(const wr::Store::Map& expected, const wr::Store::Map& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE("key \"" + key + "\"");
        const auto it = actual.find(key);
        ASSERT_NE(it, actual.end());
        ASSERT_EQ(value.index(), it->second.index()) << "type changed";
        if (const auto* f = std::get_if<float>(&value)) {
            const float got = std::get<float>(it->second);
            EXPECT_TRUE(sameFloat(*f, got)) << std::bit_cast<std::uint32_t>(*f) << " became "
                                            << std::bit_cast<std::uint32_t>(got);
        } else {
            EXPECT_EQ(value, it->second);
        }
    }
}

std::string validSave(const std::string& valuesBody) {
    return "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {" + valuesBody + "}}";
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A float value `depth` arrays deep, as a player's broken editor or a hostile file makes it.
std::string deepSave(std::size_t depth) {
    return R"({"format":"whisker-run-save","version":1,"values":{"HighScore":{"float":)" + repeated("[", depth) +
           repeated("]", depth) + "}}}";
}

// A valid save with an extra top-level member whose value is nested `depth` objects deep, so
// that the whole document is nested depth + 1 levels.
std::string saveWithDeepNote(std::size_t depth) {
    return R"({"format":"whisker-run-save","version":1,"values":{"HighScore":{"float":58}},"note":)" +
           repeated(R"({"a":)", depth) + "0" + repeated("}", depth) + "}";
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wr-save-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    wr::SaveFile saveFileIn(const fs::path& dir) const { return wr::SaveFile(dir, fixedTime, "save.json", wr::keys::all); }

    // A store with something in it, to see that a failed load empties it.
    static wr::Store leftovers() {
        wr::Store store;
        store.setInt("stale", 7);
        return store;
    }

    fs::path root_;
};

TEST_F(SaveFileTest, RoundTripKeepsEveryTypeAndEveryFloatBit) {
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
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
    };
    wr::Store store;
    for (const auto& [name, value] : floats) store.setFloat(std::string("float ") + name, value);
    store.setInt("int whole like a float", 58);
    store.setInt("int max", std::numeric_limits<std::int32_t>::max());
    store.setInt("int min", std::numeric_limits<std::int32_t>::min());
    store.setInt("int negative", -1);
    store.setString("string empty", "");
    store.setString("string plain", "bukandorun");
    store.setString("string escapes", "quote \" backslash \\ newline \n tab \t");
    store.setString("string unicode", "kucing \xE2\x9C\x93 \xF0\x9F\x90\xB1");
    store.setString("string nul", std::string("a\0b", 3));
    store.setString("string looks like a number", "58");
    store.setString("", "empty key");
    store.setFloat("key \"quoted\" \xC3\xBC", 1.5f);

    wr::SaveFile file = saveFileIn(root_);
    std::ostringstream err;
    ASSERT_TRUE(file.save(store, err)) << err.str();

    wr::Store loaded = leftovers();
    EXPECT_EQ(file.load(loaded, err), wr::LoadResult::Loaded);
    EXPECT_EQ(err.str(), "");
    expectSameValues(store.values(), loaded.values());
}

TEST_F(SaveFileTest, FileIsVersionedOneValuePerLineInKeyOrder) {
    wr::Store store;
    store.setString("gas", "bukandorun");
    store.setInt("nyawakucing", 2);
    store.setFloat("HighScore", 58.0f);
    wr::SaveFile file = saveFileIn(root_);
    std::ostringstream err;
    ASSERT_TRUE(file.save(store, err)) << err.str();
    EXPECT_EQ(file.path(), root_ / "save.json");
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
    struct Case {
        const char* name;
        std::string text;
        wr::Store::Map expected;
    };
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
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"empty folder", root_},
        {"folder does not exist", root_ / "not" / "yet"},
        {"folder path goes through a file", root_ / "plain-file" / "saves"},
    };
    writeBytes(root_ / "plain-file", "x");
    for (const auto& [name, dir] : cases) {
        SCOPED_TRACE(name);
        const auto before = snapshot(root_);
        wr::SaveFile file = saveFileIn(dir);
        wr::Store store = leftovers();
        std::ostringstream err;
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Missing);
        EXPECT_EQ(err.str(), "");
        EXPECT_TRUE(store.values().empty());
        EXPECT_TRUE(file.canSave());
        EXPECT_EQ(snapshot(root_), before) << "loading must not create anything";
    }
}

TEST_F(SaveFileTest, CorruptFileIsMovedAsideAndProgressStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* hint;  // what the message must say went wrong
    };
    const std::string good = validSave(R"("HighScore": {"float": 58.0}, "nyawakucing": {"int": 2})");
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
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        writeBytes(dir / "save.json", c.bytes);

        wr::SaveFile file = saveFileIn(dir);
        wr::Store store = leftovers();
        std::ostringstream err;
        EXPECT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
        EXPECT_TRUE(store.values().empty());

        const fs::path copy = dir / (std::string("save.json.corrupt-") + kStamp);
        EXPECT_EQ(file.corruptCopy(), copy);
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
        wr::Store reloaded;
        EXPECT_EQ(file.load(reloaded, saveErr), wr::LoadResult::Loaded) << saveErr.str();
        expectSameValues(fresh.values(), reloaded.values());
    }
}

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
    fs::path dir = root_;
    while (dir.string().size() < target) {
        // Room left for one more component after its '/'; split so none ends up empty.
        const std::size_t left = target - dir.string().size() - 1;
        dir /= std::string(left > 400 ? 200 : left > 200 ? left / 2 : left, 'd');
    }
    ASSERT_EQ(dir.string().size(), target);
    ASSERT_LT((dir / "save.json").string().size(), 4096u);
    fs::create_directories(dir);
    const std::string bad = "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {\"HighScore\": {\"float\"";
    writeBytes(dir / "save.json", bad);

    wr::SaveFile file = saveFileIn(dir);
    wr::Store store = leftovers();
    std::ostringstream err;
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
    EXPECT_FALSE(file.save(progress, saveErr));
    expectOneLine(saveErr.str());
    EXPECT_EQ(readBytes(dir / "save.json"), bad);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"save.json"});

    // The player repairs the file; loading it lifts the block.
    writeBytes(dir / "save.json", validSave(R"("HighScore": {"float": 40.0})"));
    std::ostringstream loadErr;
    EXPECT_EQ(file.load(store, loadErr), wr::LoadResult::Loaded) << loadErr.str();
    EXPECT_TRUE(file.canSave());
    EXPECT_TRUE(file.save(progress, loadErr)) << loadErr.str();
}

TEST_F(SaveFileTest, SaveJsonThatIsNotAFileIsLeftAloneAndNotOverwritten) {
    fs::create_directories(root_ / "save.json" / "inside");
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store = leftovers();
    std::ostringstream err;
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
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Corrupt);
    expectOneLine(err.str());
    EXPECT_NE(err.str().find(R"(value "HighScore" is an int, but the game reads it as a float)"), std::string::npos)
        << err.str();
    const fs::path copy = root_ / (std::string("save.json.corrupt-") + kStamp);
    wr::Store fresh;
    fresh.set(wr::keys::HighScore, 3.0f);
    ASSERT_TRUE(file.save(fresh, err));
    EXPECT_EQ(readBytes(copy), report) << "the high score of 58 is still there to recover";

    // Every key the game knows, in each type it is not read as.
    const std::vector<std::pair<std::size_t, std::string>> typed = {
        {0, R"({"int": 2})"}, {1, R"({"float": 2.5})"}, {2, R"({"string": "2"})"}};
    const auto indexOf = [](wr::keys::KeyType t) {
        return t == wr::keys::KeyType::Integer ? 0u : t == wr::keys::KeyType::Float ? 1u : 2u;
    };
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
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Loaded) << err.str();
    EXPECT_EQ(store.getString("later key", ""), "x");
    EXPECT_EQ(store.getString("muted", ""), "1");

    // Another file of the folder checks its own keys.
    static constexpr std::array<wr::keys::KeyInfo, 1> settingsKeys{{{"muted", wr::keys::KeyType::Integer}}};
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
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(::getppid());

    const std::vector<std::string> removed = {
        "save.json.tmp-" + dead,                        // its writer was killed
        "save.json.tmp-" + std::to_string(::getpid()),  // ours, from a process that had our pid
        "save.json.tmp-1",                              // a live pid, but untouched for minutes
        "save.json.bak.tmp-" + dead,                    // a backup being made when it was killed
    };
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
    fs::last_write_time(root_ / "save.json.tmp-1", fs::file_time_type::clock::now() - std::chrono::minutes(3));
    fs::create_directories(root_ / ("save.json.tmp-" + dead + "0") / "inside");
    fs::create_symlink(root_ / kept.front(), root_ / ("save.json.tmp-" + dead + "1"));
    writeBytes(root_ / "save.json", validSave(R"("HighScore": {"float": 58})"));

    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    EXPECT_EQ(file.load(store, err), wr::LoadResult::Loaded);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(store.getFloat("HighScore", 0.0f), 58.0f);

    std::vector<std::string> expected = kept;
    expected.push_back("save.json");
    expected.push_back("save.json.tmp-" + dead + "0");
    expected.push_back("save.json.tmp-" + dead + "1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(root_), expected);

    // The settings file clears its own, even when there is no settings file yet.
    wr::SaveFile settings(root_, fixedTime, "settings.json");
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
        writeBytes(work / "script.txt", "expect saved HighScore absent\nstore HighScore float 12\nframes 1\n");
        const wr::testing::Outcome r =
            wr::testing::runHeadless(wr::testing::kTestbedBinary, work / "script.txt", wr::testing::kTestDataDir, saveDir, work);
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
        expectOneLine(r.err);

        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(saveDir)) {
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) aside.push_back(readBytes(e.path()));
        }
        EXPECT_EQ(aside, std::vector<std::string>{bytes});
        wr::Store saved;
        std::ostringstream err;
        EXPECT_EQ(wr::SaveFile(saveDir).load(saved, err), wr::LoadResult::Loaded) << err.str();
        EXPECT_EQ(saved.getFloat("HighScore", 0.0f), 12.0f);
    }
}

TEST_F(SaveFileTest, EachSaveKeepsThePreviousOneAsTheBackup) {
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    for (std::int32_t score = 0; score < 5; ++score) {
        SCOPED_TRACE(score);
        const std::string previous = score == 0 ? "" : readBytes(root_ / "save.json");
        store.setInt("score", score);
        ASSERT_TRUE(file.save(store, err)) << err.str();
        if (score == 0) {
            EXPECT_EQ(namesIn(root_), std::vector<std::string>{"save.json"});
            continue;
        }
        EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"save.json", "save.json.bak"}));
        EXPECT_EQ(readBytes(root_ / "save.json.bak"), previous);
    }
    wr::Store loaded;
    EXPECT_EQ(file.load(loaded, err), wr::LoadResult::Loaded);
    EXPECT_EQ(loaded.getInt("score", -1), 4);
    EXPECT_EQ(err.str(), "");

    // A save.json found at load is good once it loaded: the next save keeps it.
    wr::SaveFile reopened = saveFileIn(root_);
    ASSERT_EQ(reopened.load(loaded, err), wr::LoadResult::Loaded);
    const std::string before = readBytes(root_ / "save.json");
    loaded.setInt("score", 5);
    ASSERT_TRUE(reopened.save(loaded, err)) << err.str();
    EXPECT_EQ(readBytes(root_ / "save.json.bak"), before);
}

TEST_F(SaveFileTest, SaveCreatesMissingNestedFolders) {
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
             writeBytes(base / "blocker", "not a folder");
             return base / "blocker";
         },
         setScore},
        {"temporary file cannot be created",
         [&oldSave](const fs::path& base) {
             writeBytes(base / "save.json", oldSave);
             // Taking the temporary file's name with a folder makes creating it fail.
             fs::create_directories(base / ("save.json.tmp-" + std::to_string(::getpid())) / "x");
             return base;
         },
         setScore},
        {"save.json cannot be replaced",
         [](const fs::path& base) {
             fs::create_directories(base / "save.json" / "x");
             return base;
         },
         setScore},
        {"string is not UTF-8",
         [&oldSave](const fs::path& base) {
             writeBytes(base / "save.json", oldSave);
             return base;
         },
         [](wr::Store& s) { s.setString("name", "bad \xFF byte"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = root_ / c.name;
        fs::create_directories(base);
        const fs::path dir = c.setup(base);
        const auto before = snapshot(base);

        wr::Store store;
        c.fill(store);
        wr::SaveFile file(dir);
        std::ostringstream err;
        EXPECT_FALSE(file.save(store, err));
        expectOneLine(err.str());
        EXPECT_EQ(snapshot(base), before);
    }
}

// The text writeSaveText gives one float.
std::string floatTextOf(float f) {
    wr::Store::Map values{{"f", f}};
    std::string text;
    std::string problem;
    EXPECT_TRUE(wr::writeSaveText(values, text, problem)) << problem;
    const std::string open = "\"f\": {\"float\": ";
    const auto at = text.find(open);
    if (at == std::string::npos) return text;
    const auto from = at + open.size();
    return text.substr(from, text.find('}', from) - from);
}

std::optional<float> floatFromText(const std::string& number, std::string& problem) {
    wr::Store::Map values;
    if (!wr::readSaveText(validSave("\"f\": {\"float\": " + number + "}"), wr::keys::all, values, problem)) {
        return std::nullopt;
    }
    return std::get<float>(values.at("f"));
}

TEST(SaveFloatText, IsTheShortestThatReadsBackToTheSameBits) {
    const std::vector<std::pair<float, const char*>> cases = {
        {9.0f, "9"},
        {58.0f, "58"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.33333334"},
        {8.999999046325684f, "8.999999"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216"},
        {16777217.0f, "16777216"},
        {123456792.0f, "1.2345679e+08"},
        {1.0e10f, "1e+10"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(floatTextOf(value), text);
        std::string problem;
        const std::optional<float> back = floatFromText(text, problem);
        ASSERT_TRUE(back.has_value()) << problem;
        EXPECT_TRUE(sameFloat(*back, value));
    }

    // Any float at all, and whatever decimal point the C locale uses: documents of a
    // thousand random floats each, every one written and read back.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDocuments = 4;  // every allocation is slow there
#else
    constexpr int kDocuments = 40;
#endif
    std::mt19937 random(13);
    const char* const oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    const std::string restore = oldLocale ? oldLocale : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the system has it
    for (int d = 0; d < kDocuments; ++d) {
        wr::Store::Map values;
        while (values.size() < 1000) {
            const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(value)) values.emplace(std::to_string(values.size()), value);
        }
        std::string text;
        std::string problem;
        ASSERT_TRUE(wr::writeSaveText(values, text, problem)) << problem;
        for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1)) {
            ASSERT_EQ(text[at + 1], '\n') << "a decimal comma at " << at;
        }
        wr::Store::Map back;
        ASSERT_TRUE(wr::readSaveText(text, wr::keys::all, back, problem)) << problem;
        expectSameValues(values, back);
    }
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(SaveFloatText, LongTextsOfOlderFilesReadAsBefore) {
    // What earlier versions wrote: the double equal to the float, in full.
    const std::vector<std::pair<const char*, float>> readable = {
        {"8.999999046325684", 8.999999046325684f},
        {"0.10000000149011612", 0.1f},
        {"0.3333333432674408", 1.0f / 3.0f},
        {"58.0", 58.0f},
        {"3.4028234663852886e+38", FLT_MAX},
        {"1.401298464324817e-45", std::numeric_limits<float>::denorm_min()},
        // Up to half a step past FLT_MAX still rounds to it.
        {"3.40282356e+38", FLT_MAX},
    };
    for (const auto& [text, value] : readable) {
        SCOPED_TRACE(text);
        std::string problem;
        const std::optional<float> back = floatFromText(text, problem);
        ASSERT_TRUE(back.has_value()) << problem;
        EXPECT_TRUE(sameFloat(*back, value));
    }
    for (const char* text : {"3.4028236e+38", "-3.4028236e+38", "1e39"}) {
        SCOPED_TRACE(text);
        std::string problem;
        EXPECT_FALSE(floatFromText(text, problem).has_value());
        EXPECT_NE(problem.find("float range"), std::string::npos) << problem;
    }
}

TEST_F(SaveFileTest, TheBackupIsReadWhenTheSaveIsDamagedOrMissing) {
    const std::string older = validSave(R"("HighScore": {"float": 40}, "nyawakucing": {"int": 3})");
    const std::string damaged = "{\"format\": \"whisker-run-save\", \"values\": {\"HighScore\"";
    const std::string badBackup = "not a save either";
    enum class Is { Good, Damaged, Missing, Folder };
    struct Case {
        const char* name;
        Is save;
        Is backup;
        wr::LoadResult result;
        std::vector<const char*> said;  // what the one line says, in order
        bool canSave;
    };
    const std::vector<Case> cases = {
        {"damaged save, good backup", Is::Damaged, Is::Good, wr::LoadResult::Recovered,
         {"is damaged", "moved it to", "read the previous save"}, true},
        {"no save, good backup", Is::Missing, Is::Good, wr::LoadResult::Recovered,
         {"is missing", "read the previous save"}, true},
        {"save is a folder, good backup", Is::Folder, Is::Good, wr::LoadResult::Recovered,
         {"could not be read", "left it in place", "read the previous save", "not saving this session"}, false},
        {"both damaged", Is::Damaged, Is::Damaged, wr::LoadResult::Corrupt,
         {"is damaged", "moved it to", "damaged too", "moved it to", "started with empty progress"}, true},
        {"no save, damaged backup", Is::Missing, Is::Damaged, wr::LoadResult::Corrupt,
         {"is missing", "damaged too", "moved it to", "started with empty progress"}, true},
        {"damaged save, backup is a folder", Is::Damaged, Is::Folder, wr::LoadResult::Corrupt,
         {"is damaged", "could not be read either", "left it in place", "started with empty progress"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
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
            EXPECT_TRUE(store.values().empty());
        }
        // Every damaged file is kept, under its own name.
        const fs::path saveCopy = dir / (std::string("save.json.corrupt-") + kStamp);
        const fs::path backupCopy = dir / (std::string("save.json.bak.corrupt-") + kStamp);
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
        if (!c.canSave) {
            EXPECT_EQ(snapshot(dir), before);
            continue;
        }
        EXPECT_EQ(saveErr.str(), "");
        const std::string first = readBytes(dir / "save.json");
        if (c.backup == Is::Good) {
            EXPECT_EQ(readBytes(dir / "save.json.bak"), older);
        }
        store.setFloat("HighScore", 42.0f);
        EXPECT_TRUE(file.save(store, saveErr)) << saveErr.str();
        if (c.backup == Is::Folder) {
            EXPECT_TRUE(fs::is_directory(dir / "save.json.bak" / "inside")) << "a backup it could not read is left alone";
        } else {
            EXPECT_EQ(readBytes(dir / "save.json.bak"), first);
        }
        wr::Store reloaded;
        EXPECT_EQ(saveFileIn(dir).load(reloaded, saveErr), wr::LoadResult::Loaded) << saveErr.str();
        EXPECT_EQ(reloaded.getFloat("HighScore", 0.0f), 42.0f);
    }
}

TEST_F(SaveFileTest, FailingSavesSayItOnceAMinuteAndTryAgainAtTheNextChange) {
    auto now = fixedTime();
    wr::SaveFile file(root_, [&now] { return now; });
    const std::string old = validSave(R"("HighScore": {"float": 58})");
    writeBytes(root_ / "save.json", old);
    wr::Store store;
    std::ostringstream loadErr;
    ASSERT_EQ(file.load(store, loadErr), wr::LoadResult::Loaded);

    // Taking the temporary file's name with a folder makes every save fail, as a read-only
    // or full folder does (permission bits do not stop root).
    const fs::path blocker = root_ / ("save.json.tmp-" + std::to_string(::getpid()));
    const auto block = [&] { fs::create_directories(blocker / "x"); };
    const auto unblock = [&] { fs::remove_all(blocker); };
    using std::chrono::seconds;
    struct Step {
        int at;             // seconds after the first failure
        bool blocked;       // the folder refuses the save
        float score;        // the value saved
        bool saved;         // save() returns true
        const char* said;   // what the one line says, or "" for silence
        bool onDisk;        // save.json now holds the score
    };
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
        {63, true, 7.0f, false, "", false},  // within a minute of the last message
        {130, true, 7.0f, false, "trying again", false},  // unchanged, but a minute on: tried
        {131, false, 7.0f, false, "", false},
        {190, false, 7.0f, true, "", true},  // a minute after the last try
    };
    const auto start = now;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        now = start + seconds(step.at);
        step.blocked ? block() : unblock();
        const std::string before = readBytes(root_ / "save.json");
        store.setFloat("HighScore", step.score);
        std::ostringstream err;
        EXPECT_EQ(file.save(store, err), step.saved);
        if (*step.said == '\0') {
            EXPECT_EQ(err.str(), "");
        } else {
            expectOneLine(err.str());
            EXPECT_NE(err.str().find(step.said), std::string::npos) << err.str();
            EXPECT_NE(err.str().find(blocker.string()), std::string::npos) << "says what failed: " << err.str();
        }
        wr::Store onDisk;
        std::ostringstream readErr;
        ASSERT_EQ(wr::SaveFile(root_).load(onDisk, readErr), wr::LoadResult::Loaded) << readErr.str();
        if (step.onDisk) {
            EXPECT_EQ(onDisk.getFloat("HighScore", 0.0f), step.score);
        } else {
            EXPECT_EQ(readBytes(root_ / "save.json"), before) << "a failed save leaves the file as it was";
        }
    }
}

// The game as a player with a read-only save folder runs it: it plays on, says so once.
TEST_F(SaveFileTest, TheGamePlaysOnWithAnUnwritableSaveFolderAndSaysSoOnce) {
    writeBytes(root_ / "blocker", "a file where the save folder's parent should be");
    std::string script;
    for (int i = 1; i <= 300; ++i) script += "store KillCounter int " + std::to_string(i) + "\nframes 1\n";
    script += "expect saved KillCounter 300\n";
    writeBytes(root_ / "script.txt", script);
    const wr::testing::Outcome r =
        wr::testing::runHeadless(wr::testing::kGameBinary, root_ / "script.txt", wr::testing::kSourceDataDir, root_ / "blocker" / "save", root_);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 500);
    expectOneLine(r.err);
    EXPECT_NE(r.err.find("Could not save progress"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at most once a minute"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(root_ / "blocker"), "a file where the save folder's parent should be");
}

TEST(DefaultSaveDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"xdg absolute", "/data/xdg", "/home/cat", "/data/xdg/whisker-run"},
        {"xdg with trailing slash", "/data/xdg/", "/home/cat", "/data/xdg/whisker-run"},
        {"xdg unset", std::nullopt, "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"xdg empty", "", "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"xdg relative", "data/xdg", "/home/cat", "/home/cat/.local/share/whisker-run"},
        {"nothing set", std::nullopt, std::nullopt, "whisker-run-data"},
        {"home empty", std::nullopt, "", "whisker-run-data"},
        {"xdg relative, no home", "data/xdg", std::nullopt, "whisker-run-data"},
    };

    struct SavedVar {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedVar> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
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
        EXPECT_EQ(wr::defaultSaveDir(), c.expected);
    }
    for (const SavedVar& v : saved) put(v.name, v.value);
}

}  // namespace
