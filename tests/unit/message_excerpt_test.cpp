// Messages that quote outside text stay one short, readable line whatever the text holds: a
// megabyte token, bytes that are not UTF-8, control characters. Each reader that quotes a
// file's text is given such a file, and its message is checked for length and escaping.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/scene_loader.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/save/save_file.hpp"
#include "engine/save/save_text.hpp"
#include "engine/session/replay.hpp"
#include "state/save_keys.hpp"
#include "frontends/headless/driver.hpp"
#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "headless_process.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

using namespace wr::testing;

// The byte counts in the expected fragments build on this length, 1048576: a name with one more
// decoded byte is quoted as 1048577 bytes.
const std::string kLong(1 << 20, 'k');  // a megabyte token

// Walks the text one sequence at a time: the lead byte gives the length, and the bytes after it
// must be continuation bytes. This catches an excerpt cut in the middle of a character, or a raw
// byte copied from the input. Empty text passes.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The ellipsis U+2026 is E2 80 A6: 0xE2 >> 4 is 0xE, so n is 3. A stray continuation byte,
        // or 0xFF, matches no pattern and gives 0.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Checked before the inner loop, so that a sequence cut off by the end of the text never
        // reads past it.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// The message is held as a function, so building the list of cases reads and writes no files; the
// work happens inside the test that needs it.
struct MessageCase {
    const char* what;
    std::function<std::string(const fs::path& dir)> message;  // the message, given a folder to work in
    std::vector<std::string> fragments;                       // what it must say
};

// GoogleTest finds this by its name and uses it to print the parameter, so a failure shows the
// description of the case instead of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

// A scene that loads after all yields "(loaded)", which holds none of the expected fragments, so
// the case fails instead of passing unnoticed.
std::string catalogError(const std::string& sceneText) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    Catalog catalog;
    const LoadReport r = loadCatalogFromText({{"data/scenes/99-broken.json", sceneText}}, {}, registry, catalog);
    return r.ok ? std::string("(loaded)") : r.error;
}

std::string saveTextError(const std::string& text) {
    Store::Map values;
    std::string problem;
    return readSaveText(text, keys::all, values, problem) ? std::string("(read)") : problem;
}

// Writes the text as a script or a replay, runs it in this process and returns only what went to
// the error stream. An empty result means that nothing was reported; the normal output is dropped.
std::string headless(const fs::path& dir, const std::string& text, bool replay) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    const GameDefinition game = gameDefinition(registry);
    const fs::path file = dir / (replay ? "bug.replay" : "bug.script");
    writeBytes(file, text);
    HeadlessOptions options;
    options.dataDir = kSourceDataDir;
    if (replay) options.replay = file;
    else options.script = file;
    std::ostringstream out;
    std::ostringstream err;
    runHeadless(options, game, out, err);
    return err.str();
}

const std::string kReplayStart =
    "whisker-run-replay 1\nseed 1\nscene none\nsettings quit 1 mute 0 motion 0\nstore 0\nframes\n";

std::vector<MessageCase> messageCases() {
    return {
        {"the JSON reader's last read: a megabyte string with a control character",
         [](const fs::path&) { return catalogError(R"({"scene": 99, "objects": [{"name": ")" + kLong + "\x01\"}]}"); },
         {"data/scenes/99-broken.json: not valid JSON", "last read: \"\\\"kkk", "\u2026 (10485"}},
        {"the JSON reader's last read: bytes that are not UTF-8",
         [](const fs::path&) { return catalogError(R"({"scene": 99, "objects": [{"name": ")" + kLong + "\xff\"}]}"); },
         {"data/scenes/99-broken.json: not valid JSON", "last read: ", "\u2026"}},
        {"the JSON reader's last read: a short bad token",
         [](const fs::path&) { return catalogError("{\"scene\": 99, \"objects\": [\"\xff\"]}"); },
         {"data/scenes/99-broken.json", "last read: \"\\\"\\xFF\""}},
        {"the scene loader's object name",
         [](const fs::path&) {
             return catalogError(R"({"scene": 99, "objects": [{"name": ")" + kLong +
                                 R"(\u0007", "label": {"text": 5}}]})");
         },
         {"data/scenes/99-broken.json: object \"kkk", "\u2026 (1048577 bytes)", "expected a string"}},
        {"the scene loader's value",
         [](const fs::path&) {
             return catalogError(R"({"scene": 99, "objects": [{"name": "A", "position": "\n)" + kLong + R"("}]})");
         },
         {"data/scenes/99-broken.json", "position: expected [x, y] or [x, y, z], got \"\\nkkk", "\u2026"}},
        {"the save reader's key",
         [](const fs::path&) {
             // The key gains five decoded bytes, the escape character and "[31m", so the count is
             // 1048581.
             return saveTextError(R"({"format":"whisker-run-save","version":1,"values":{")" + kLong +
                                  R"(\u001b[31m":{"bool":1}}})");
         },
         {"value \"kkk", "\u2026 (1048581 bytes): unknown type \"bool\""}},
        {"the save reader's JSON error",
         [](const fs::path&) { return saveTextError("{\"format\": \"" + kLong + "\xfe\"}"); },
         {"not valid JSON: ", "last read: \"\\\"kkk", "\u2026"}},
        {"a damaged settings file",
         [](const fs::path& dir) {
             // The string is never closed and holds a raw line break, so the file is not valid
             // JSON. It must be in place before load runs.
             writeBytes(dir / "settings.json", "{\"format\": \"" + kLong + "\n");
             SaveFile settings(dir, {}, "settings.json", kSettingKeys);
             Store store;
             std::ostringstream err;
             settings.load(store, err);
             return err.str();
         },
         {"Settings file ", "settings.json is damaged (not valid JSON", "started with the default settings"}},
        {"the script reader",
         [](const fs::path& dir) { return headless(dir, "frames 1\r\nkey " + kLong + "\xff\x1b press\r\n", false); },
         {"bug.script: line 2: key: unknown key \"kkk", "\u2026 (1048578 bytes)"}},
        {"the script reader's expression",
         [](const fs::path& dir) { return headless(dir, "expect @" + kLong + ".x 1\n", false); },
         {"bug.script: line 1: no object named \"kkk", "\u2026 (1048576 bytes)"}},
        {"the replay reader's item",
         [](const fs::path& dir) { return headless(dir, kReplayStart + "+" + kLong + "\xff\nend 1\n", true); },
         {"bug.replay: line 7: unknown key \"kkk", "\u2026 (1048577 bytes)"}},
        {"the replay reader's click",
         [](const fs::path& dir) {
             // The file itself holds the four characters \x01, which the reader turns into one
             // byte: the count is 1048577, and the message escapes that byte again.
             return headless(dir, kReplayStart + "click \"\\x01" + kLong + "\" 0\nend 1\n", true);
         },
         {"bug.replay: frame 1: click \"\\x01kkk", "\u2026 (1048577 bytes) 0: there is no such object now"}},
    };
}

// GoogleTest builds a new fixture for each case, so each one works in its own folder.
class LongMessage : public ::testing::TestWithParam<MessageCase> {
protected:
    TempDir tmp;
};

TEST_P(LongMessage, IsOneShortLineWithTheTextEscaped) {
    std::string message = GetParam().message(tmp.path());
    // Only one line end is taken off, the one that closes a line on the error stream. Any other
    // line break fails the next check.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    EXPECT_EQ(message.find('\n'), std::string::npos) << message.substr(0, 1000);
    // The limit covers the whole message, including the path of the temporary folder where a
    // reader names its file. Failure output is cut to 1000 bytes because a message that breaks the
    // rule may be a megabyte long.
    EXPECT_LE(message.size(), 500u) << message.substr(0, 1000);
    EXPECT_TRUE(validUtf8(message)) << message.substr(0, 1000);
    EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char c) {
        // Without the cast, the bytes of the ellipsis would be negative where char is signed, and
        // would count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    })) << message.substr(0, 1000);
    for (const std::string& f : GetParam().fragments)
        EXPECT_NE(message.find(f), std::string::npos) << f << "\n" << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, LongMessage, ::testing::ValuesIn(messageCases()));

TEST(ScriptLength, AScriptOfMoreThanADayIsRefusedBeforeItPlays) {
    TempDir tmp;
    const std::string err = headless(tmp.path(), "frames 5184000\nprint frame\nwait 0.5\n", false);
    // The whole error text is compared, so one more message from a script that had begun to play
    // would fail here.
    EXPECT_EQ(err, (tmp.path() / "bug.script").string() +
                       ": line 3: by this line the script runs 5184030 frames, more than a day (5184000) in all\n");
    // A day exactly plays (not run here: the check is what is tested, in a script of no frames).
    EXPECT_EQ(headless(tmp.path(), "frames 0\r\nexpect frame 0\r\n", false), "");
}

}  // namespace
}  // namespace wr
