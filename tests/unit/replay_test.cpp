// Recordings of a session and their replays: the text keeps every input exactly, a damaged
// file is refused with one line naming where, and a session of the real game recorded as a
// front end records it replays to the same final state, in this process and in another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "headless_process.hpp"
#include "engine/runtime/game_definition.hpp"
#include "frontends/headless/driver.hpp"
#include "scenario/scenario.hpp"
#include "scenario/script.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/session/replay.hpp"
#include "engine/session/startup.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

using namespace wr::testing;

// Applies all presses before the releases, so a key named in both lists goes down and up within
// the one frame.
ReplayFrame keysFrame(std::initializer_list<Key> pressed, std::initializer_list<Key> released = {}) {
    ReplayFrame f;
    for (Key k : pressed) f.keys.press(k);
    for (Key k : released) f.keys.release(k);
    return f;
}

// Keeps the events in the order given, which matters when one frame holds the down, move and up of
// the same pointer.
ReplayFrame pointerFrame(std::vector<PointerEvent> events) {
    ReplayFrame f;
    f.pointers = std::move(events);
    return f;
}

// One recording to be written, read back and written again.
struct RoundTrip {
    const char* what;
    // Built through Replay's own `add`, which joins empty frames into runs, so it has the same
    // shape as one that was read from text.
    Replay replay;
};

// Shows the case by its description in failure messages instead of dumping the whole recording.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.what; }

// Each case aims at values that a careless text form would lose: limits, signs, rounding, escapes
// and long stretches of nothing.
std::vector<RoundTrip> roundTrips() {
    std::vector<RoundTrip> cases;
    cases.push_back({"an empty recording", {}});

    Replay start;
    // 18446744073709551615, the top of the 64-bit range, which would fail or change if the seed
    // passed through a signed integer or a double on its way.
    start.start.seed = std::numeric_limits<std::uint64_t>::max();
    // Scene 0 is a real scene number and must stay apart from a recording with no scene, which the
    // text writes as `scene none`.
    start.start.scene = 0;
    start.start.canQuit = true;
    start.start.settings = {true, true};
    cases.push_back({"the largest seed, scene 0 and every setting on", start});

    Replay store;
    // The type of each literal picks the type of the value: 9.0f is kept as a float although its
    // text is just 9, so the type word on the line is what stops it from coming back as an int.
    // 0.1f and the float just below 1 have no short exact decimal form and come back right only if
    // enough digits are written. In the "odd" text the blank after \x07 ends the escape; without
    // it the compiler would take the d and e of "del" as more hex digits.
    store.start.store = {
        {"HighScore", 58.0f},
        {"tenth", 0.1f},
        {"nine", 9.0f},
        {"negativeZero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"nearlyOne", std::nextafter(1.0f, 0.0f)},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"empty", std::string()},
        {"odd \"key\" with\\blanks", std::string("quote \" slash \\ line\nreturn\rtab\tbell\x07 del\x7f")},
        {"ikan", std::string("tulang ikan \xf0\x9f\x90\x9f \xc3\xa9")},
    };
    // The cases are copied into the list, so the variables may be reused or changed afterwards
    // without touching a case.
    cases.push_back({"saved values of every type, odd floats and odd text", store});

    Replay input;
    // Presses and a release of different keys share one frame, so the line needs an item for each.
    input.add(keysFrame({Key::Space, Key::Down, Key::Z}, {Key::Escape}));
    input.add(keysFrame({Key::X}, {Key::X}));  // pressed and released in one frame
    // A whole touch in one frame, with coordinates that show lost precision: 1279.9999 must not
    // come back as 1280, nor 1e-38 as 0.
    input.add(pointerFrame({{PointerEvent::Kind::Down, 1, {640.0f, 360.5f}},
                            {PointerEvent::Kind::Move, 1, {0.1f, -0.0f}},
                            {PointerEvent::Kind::Up, 1, {1279.9999f, 1e-38f}}}));
    // The ids are the two ends of the 64-bit signed range and would be rounded if read as floating
    // point. The second event's position pairs the smallest positive float with a third, which has
    // no exact decimal form.
    input.add(
        pointerFrame({{PointerEvent::Kind::Down, std::numeric_limits<std::int64_t>::min(), {-100000.25f, 3.4e38f}},
                      {PointerEvent::Kind::Down,
                       std::numeric_limits<std::int64_t>::max(),
                       {std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f}}}));
    ReplayFrame clicks;
    // An empty name still needs its pair of quotes, or the number after it would be read as the
    // name; a name with quotes inside needs them escaped.
    clicks.clicks = {{"PlayButton", 0}, {"a \"quoted\" name", 3}, {"", 0}};
    input.add(clicks);
    ReplayFrame focus;
    focus.focusLost = true;
    // Settings are optional in a frame, and the two values are mute first, then reduced motion.
    // Setting one of them to false is still a change to record, not the same as having none.
    focus.settings = ReplaySettings{true, false};
    input.add(focus);
    // Uses every field of a frame at once, so items that read well alone must also be told apart
    // when they follow each other on one line.
    ReplayFrame everything = keysFrame({Key::Return}, {Key::A});
    everything.pointers = {{PointerEvent::Kind::Move, 7, {2.5f, 2.5f}}};
    everything.clicks = {{"Card1Run", 1}};
    everything.focusLost = true;
    everything.settings = ReplaySettings{false, true};
    input.add(everything);
    cases.push_back({"every kind of input in a frame", input});

    Replay idle;
    // The five runs come to 3 + 1 + 216000 + 1 + 2 = 216007 frames. The last two calls make one
    // run of 2: kept as two runs, they would be read back as something unequal to the original if
    // the reader joined them.
    idle.add({}, 3);
    idle.add(keysFrame({Key::Up}));
    idle.add({}, 216000);  // an hour with nothing pressed
    idle.add(keysFrame({}, {Key::Up}));
    idle.add({}, 1);
    idle.add({}, 1);  // joins the run before it
    cases.push_back({"runs of empty frames before, between and after input", idle});

    Replay checked;  // what a recorder writes now: the data it was made on and where it ended
    // The leading zero must be kept in the text, because the reader takes exactly 16 hex digits.
    checked.start.data = 0x0123456789abcdefull;
    checked.add(keysFrame({Key::Space}));
    checked.add({}, 5);
    // Each entry is one line of state without its line end. In the last one the \\n is a backslash
    // and the letter n, not a line break; a real control character in a state line is refused by
    // the reader.
    checked.endState = {"scene 1", "frame 6", "score 12.5", "saved \"odd \\\"key\\\"\" string \"a\\nb\""};
    cases.push_back({"the data's fingerprint and the end state", checked});

    Replay day;
    day.add({}, kMaxReplayFrames);  // as much as a recording holds, in one line
    cases.push_back({"a day at rest", day});
    return cases;
}

// A case needs no set-up beyond its recording, so the class adds nothing to GoogleTest's own.
class ReplayRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Two checks, as each can miss what the other finds: equality compares the values, and writing the
// read copy again shows that one recording has one text. Messages are cut to 2000 characters to
// keep a failure readable.
TEST_P(ReplayRoundTrip, ReadsBackEqualAndWritesTheSameText) {
    const Replay& original = GetParam().replay;
    const std::string text = writeReplay(original);
    Replay back;
    std::string problem;
    ASSERT_TRUE(readReplay(text, back, problem)) << problem << "\n" << text.substr(0, 2000);
    EXPECT_TRUE(back == original) << text.substr(0, 2000);
    EXPECT_EQ(writeReplay(back), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayRoundTrip, ::testing::ValuesIn(roundTrips()));

// Pins the text byte for byte, so a change to the form fails here even if the reader is changed to
// match. Round trips alone would not notice, and recordings already made would stop reading.
TEST(ReplayText, IsTheDocumentedLineFormAndStaysSmall) {
    Replay r;
    r.start.seed = 42;
    r.start.scene = 1;
    r.start.canQuit = true;
    r.start.store = {{"HighScore", 9.0f}, {"gas", std::string("bukandorun")}, {"nyawakucing", 5}};
    r.add({}, 120);
    r.add(keysFrame({Key::Space}));
    ReplayFrame pointers = keysFrame({}, {Key::Space});
    // Both events belong to one frame and so to one line, after the key item and in their own
    // order.
    pointers.pointers = {{PointerEvent::Kind::Down, 1, {640.0f, 360.5f}}, {PointerEvent::Kind::Up, 1, {641.0f, 0.1f}}};
    r.add(pointers);
    ReplayFrame click;
    click.clicks = {{"PlayButton", 0}};
    click.focusLost = true;
    r.add(click);
    ReplayFrame muted = keysFrame({Key::Escape});
    // The settings appear only on the line of the frame that carries them. They come before the
    // keys there, whatever the order in which the fields were filled.
    muted.settings = ReplaySettings{true, false};
    r.add(muted);
    r.add({}, 60 * 60 * 10);  // ten minutes at rest: still one line
    // The count on the end line is 120 idle frames, four lines of one frame each and 36000 idle
    // frames: 120 + 4 + 36000 = 36124. Neither a fingerprint nor an end state was set, so there
    // are no data or state lines.
    EXPECT_EQ(writeReplay(r), R"(whisker-run-replay 1
seed 42
scene 1
settings quit 1 mute 0 motion 0
store 3
value "HighScore" float 9
value "gas" string "bukandorun"
value "nyawakucing" int 5
frames
idle 120
+Space
-Space down 1 640 360.5 up 1 641 0.1
click "PlayButton" 0 focus
mute 1 motion 0 +Escape
idle 36000
end 36124
)");
}

// The writer ends lines with a bare newline, so the test makes the other form itself. The reader
// has to drop the return at the end of each line and yet keep the one inside the value, which it
// can since that one is written as an escape.
TEST(ReplayText, WindowsLineEndingsReadTheSame) {
    Replay r;
    r.start.data = 42;
    r.start.store = {{"gas", std::string("bukan\rdorun")}};  // a return in a value is escaped
    r.add(keysFrame({Key::Space}));
    r.add({}, 30);
    r.endState = {"scene 1", "hearts 3"};
    std::string crlf;
    // Replaces each newline by a return and a newline and copies every other character as it is.
    for (const char c : writeReplay(r)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Replay back;
    std::string problem;
    ASSERT_TRUE(readReplay(crlf, back, problem)) << problem;
    EXPECT_TRUE(back == r);
}

// A recording ends at a day of frames, so that the reader, which refuses more, reads
// whatever the writer wrote; and no idle line holds more than the reader takes.
TEST(ReplayText, TheWriterStopsAtADay) {
    std::ostringstream out;
    ReplayWriter writer(out, {});
    EXPECT_TRUE(writer.frame(keysFrame({Key::Space})));
    // Starts at 1 because the frame with Space already counts: 1 + 5183999 = 5184000, exactly a
    // day at 60 frames a second.
    for (std::uint64_t i = 1; i < kMaxReplayFrames; ++i) ASSERT_TRUE(writer.frame({}));
    EXPECT_TRUE(writer.full());
    // Refused frames must leave no trace, neither in the count nor in the text; the checks after
    // `finish` show both.
    EXPECT_FALSE(writer.frame({}));
    EXPECT_FALSE(writer.frame(keysFrame({Key::Up})));
    // Each line of the text given here becomes a state line, and the end line with the frame count
    // follows it.
    writer.finish("frame 5184000\n");
    EXPECT_EQ(writer.frames(), kMaxReplayFrames);
    const std::string text = out.str();
    // The waiting idle frames must be written out before the state lines, since the reader accepts
    // nothing but the end line after those.
    EXPECT_NE(text.find("+Space\nidle 5183999\nstate frame 5184000\nend 5184000\n"), std::string::npos) << text;
    Replay back;
    std::string problem;
    ASSERT_TRUE(readReplay(text, back, problem)) << problem;
    EXPECT_EQ(back.frameCount(), kMaxReplayFrames);

    // A Replay in memory may hold more than the text can: writing it cuts it to the first day, and
    // the count on the end line must match what was kept.
    Replay twoDays;
    twoDays.add({}, 2 * kMaxReplayFrames);
    ASSERT_TRUE(readReplay(writeReplay(twoDays), back, problem)) << problem;
    EXPECT_EQ(back.frameCount(), kMaxReplayFrames);  // its first day
}

// Covers the three ways two states can part: a line that differs, a line missing from the replay
// and a line too many. The state comes as one text and is compared with the recording's list line
// by line.
TEST(ReplayEnd, TellsTheFirstStateLineThatDiffers) {
    Replay r;
    std::string problem;
    EXPECT_TRUE(sameEnd(r, "scene 1\nscore 3\n", problem));  // an old recording keeps no end
    r.endState = {"scene 1", "score 3"};
    EXPECT_TRUE(sameEnd(r, "scene 1\nscore 3\n", problem));
    EXPECT_FALSE(sameEnd(r, "scene 1\nscore 4\n", problem));
    EXPECT_EQ(problem,
              "the replay ended elsewhere than the recording: \"score 4\" where the recording has \"score 3\"");
    EXPECT_FALSE(sameEnd(r, "scene 1\n", problem));
    EXPECT_EQ(problem,
              "the replay ended elsewhere than the recording: nothing more where the recording has \"score 3\"");
    EXPECT_FALSE(sameEnd(r, "scene 1\nscore 3\nsaved \"x\" int 1\n", problem));
    // The differing line is shown in quotes, so its own quotes are escaped: saved "x" int 1
    // appears with a backslash before each of them.
    EXPECT_EQ(
        problem,
        "the replay ended elsewhere than the recording: \"saved \\\"x\\\" int 1\" where the recording has nothing "
        "more");
}

// Kept apart from the other round trips because NaN is unequal to itself in a plain float
// comparison. The stored value is therefore tested with isnan; the runs can be compared whole
// because their equality takes two NaN positions as the same.
TEST(ReplayText, NaNReadsBackAsNaN) {
    Replay r;
    r.start.store = {{"odd", std::numeric_limits<float>::quiet_NaN()}};
    r.add(pointerFrame({{PointerEvent::Kind::Move, 0, {std::nanf(""), 1.0f}}}));
    Replay back;
    std::string problem;
    ASSERT_TRUE(readReplay(writeReplay(r), back, problem)) << problem;
    EXPECT_TRUE(std::isnan(std::get<float>(back.start.store.at("odd"))));
    EXPECT_TRUE(back.runs == r.runs);
}

// A text that must be refused, with the exact complaint it must give.
struct Damage {
    const char* what;
    std::string text;
    std::string problem;  // the whole line readReplay gives
};

// The description stands for the case in failure messages; one of the texts is a mebibyte long.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

const std::string kHead = "whisker-run-replay 1\nseed 1\nscene none\nsettings quit 1 mute 0 motion 0\n";
const std::string kStart = kHead + "store 0\nframes\n";

// The cases differ only in their text and the complaint, so one test body serves them all.
class DamagedReplay : public ::testing::TestWithParam<Damage> {};

// Compares the complaint whole, not by fragments, so both the line number and the wording are
// fixed. What the failed read left in `r` is not looked at.
TEST_P(DamagedReplay, IsRefusedWithTheLineAtFault) {
    Replay r;
    std::string problem;
    EXPECT_FALSE(readReplay(GetParam().text, r, problem));
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        Damage{"empty", "",
               "line 1: not a whisker-run replay (the first line must be \"whisker-run-replay 1\", not \"\")"},
        Damage{"another version", "whisker-run-replay 2\n",
               "line 1: not a whisker-run replay (the first line must be \"whisker-run-replay 1\", not "
               "\"whisker-run-replay 2\")"},
        Damage{"a save file", "{\n  \"format\": \"whisker-run-save\",\n",
               "line 1: not a whisker-run replay (the first line must be \"whisker-run-replay 1\", not \"{\")"},
        Damage{"a long line of other bytes", std::string(100000, '\xff') + "\n",
               "line 1: not a whisker-run replay (the first line must be \"whisker-run-replay 1\", not \"" +
                   [] {
                       // The excerpt is cut at 80 characters counted after escaping: one byte of
                       // value 255 is shown as four characters, so 20 of them fill it. A plain
                       // letter takes one, hence the 80 in the next case. The number in brackets
                       // counts the bytes of the full line.
                       std::string s;
                       for (int i = 0; i < 20; ++i) s += "\\xFF";
                       return s;
                   }() +
                   "\"\u2026 (100000 bytes))"},
        Damage{"a long unknown item", kStart + std::string(1 << 20, 'j') + "\nend 1\n",
               "line 7: unknown item \"" + std::string(80, 'j') + "\"\u2026 (1048576 bytes)"},
        Damage{"a data line that is no fingerprint", kHead + "data 12ab\nstore 0\nframes\nend 0\n",
               "line 5: data needs the fingerprint of the game data, 16 hex digits"},
        Damage{"a data line in capitals", kHead + "data 00000000000000AB\nstore 0\nframes\nend 0\n",
               "line 5: data needs the fingerprint of the game data, 16 hex digits"},
        Damage{"a frame after the state", kStart + "state frame 0\n+Space\nend 1\n",
               "line 8: after the state lines comes the end line"},
        // Found by the fuzzer: a state line's stray carriage returns lost one more on every
        // read and write.
        Damage{"a state line with carriage returns", kStart + "state frame 0\r\r\r\nend 0\n",
               "line 7: a state line holds a control character, which no state prints"},
        Damage{"more than a day in all", kStart + "idle 5184000\n+Space\nend 5184001\n",
               "line 8: the recording holds more than a day of frames (5184000), more than a replay plays"},
        Damage{"a day of idle lines and more", kStart + "idle 5184000\nidle 1\nend 5184001\n",
               "line 8: the recording holds more than a day of frames (5184000), more than a replay plays"},
        Damage{"no seed", "whisker-run-replay 1\n", "line 2: the recording ends before its seed line"},
        Damage{"negative seed", "whisker-run-replay 1\nseed -1\n",
               "line 2: seed needs a whole number from 0 to 18446744073709551615"},
        Damage{"scene missing", "whisker-run-replay 1\nseed 1\nsettings quit 1 mute 0 motion 0\n",
               "line 3: expected the scene line"},
        Damage{"bad settings", "whisker-run-replay 1\nseed 1\nscene 2\nsettings quit 1 mute 2 motion 0\n",
               "line 4: settings needs quit 0|1 mute 0|1 motion 0|1"},
        Damage{"fewer values than said", kHead + "store 2\nvalue \"a\" int 1\nframes\n",
               "line 7: expected the value line"},
        Damage{"a float that is not one", kHead + "store 1\nvalue \"a\" float 1.5x\nframes\nend 0\n",
               "line 6: bad float 1.5x"},
        Damage{"a hex float", kHead + "store 1\nvalue \"a\" float 0x1p3\nframes\nend 0\n", "line 6: bad float 0x1p3"},
        Damage{"an int out of range", kHead + "store 1\nvalue \"a\" int 2147483648\nframes\nend 0\n",
               "line 6: bad int 2147483648"},
        Damage{"an unquoted string", kHead + "store 1\nvalue \"a\" string b\nframes\nend 0\n",
               "line 6: a string value is quoted"},
        Damage{"an unknown type", kHead + "store 1\nvalue \"a\" bool 1\nframes\nend 0\n",
               "line 6: a value is int, float or string, got bool"},
        Damage{"a key twice", kHead + "store 2\nvalue \"a\" int 1\nvalue \"a\" int 2\nframes\nend 0\n",
               "line 7: the key \"a\" comes twice"},
        Damage{"an open quote", kHead + "store 1\nvalue \"a int 1\n", "line 6: a quoted text is not closed"},
        Damage{"a bad escape", kStart + "click \"a\\q\" 0\nend 1\n", "line 7: unknown escape \\q"},
        Damage{"a control character escaped", kStart + "click \"a\\\x01\" 0\nend 1\n",
               "line 7: unknown escape: \\ and the byte 0x01"},
        Damage{"a short hex escape", kStart + "click \"a\\x4\" 0\nend 1\n", "line 7: \\x needs two hex digits"},
        Damage{"an unknown item", kStart + "jump\nend 1\n", "line 7: unknown item jump"},
        Damage{"an unknown key", kStart + "+Jump\nend 1\n", "line 7: unknown key Jump"},
        Damage{"a control character, shown escaped", kStart + "jump\x01\nend 1\n",
               "line 7: unknown item \"jump\\x01\""},
        Damage{"a quoted line break, shown escaped", kStart + "up 1 \"a\\nb\" 2\nend 1\n",
               "line 7: up: bad position \"a\\nb\" 2"},
        Damage{"a pointer without y", kStart + "down 1 2\nend 1\n", "line 7: a pointer event needs an id, x and y"},
        Damage{"a pointer at no number", kStart + "up 1 2 x\nend 1\n", "line 7: up: bad position 2 x"},
        Damage{"a click without its number", kStart + "click \"A\"\nend 1\n",
               "line 7: click needs a quoted name and a number"},
        Damage{"mute without motion", kStart + "mute 1 +Space\nend 1\n", "line 7: mute and motion come together"},
        Damage{"an empty line", kStart + "\nend 0\n", "line 7: an empty line (empty frames are written as idle N)"},
        Damage{"idle 0", kStart + "idle 0\nend 0\n", "line 7: idle needs a number of frames from 1 to 5184000"},
        Damage{"cut short", kStart + "idle 5\n+Space\n",
               "line 9: the recording ends before its end line (was it cut short?)"},
        Damage{"a wrong frame count", kStart + "idle 5\n+Space\nend 5\n",
               "line 9: end says 5 frames, the recording holds 6"},
        Damage{"text after the end", kStart + "end 0\nidle 3\n", "line 8: text after the end line"}));

// A session of the real game as the window runs it: the front end's set-up, then a script
// and raw input (taps, a swipe, focus loss, a setting changed between frames), each frame
// recorded just before it runs.
class RecordedSession : public ::testing::Test {
protected:
    // Runs before each test body, so the components are registered before a session is started or
    // a recording played.
    void SetUp() override { registerGameComponents(registry); }

    // Plays the session; returns the state it ended in and leaves the recording in `recording`.
    std::string record(std::uint64_t seed) {
        StartOptions start;
        start.dataDir = wr::testing::kSourceDataDir;
        start.saveDir = tmp.path() / "save";
        // The same number is handed to the recorder further down. If the two differed, the
        // recording would name a seed that the session did not use.
        start.seed = seed;
        const std::unique_ptr<Session> session = Session::start(game, start, std::cerr);
        EXPECT_TRUE(session);
        // A fatal assertion cannot be used in a function that returns a value, so the failed start
        // is noted above and left by hand here.
        if (!session) return {};
        Program& program = session->program();
        // A player who has had the first start, with five heart slots.
        program.store().set(SaveKey<std::string>{"gas"}, "bukandorun");
        // These values are set before the recorder is made because a recording holds the saved
        // values its session began with. The replay starts from those alone, and a value set later
        // without an input would be missing from it.
        program.store().set(SaveKey<std::int32_t>{"nyawakucing"}, 5);
        program.store().set(SaveKey<std::int32_t>{"nonaktiftutorial"}, 1);
        program.store().set(SaveKey<std::int32_t>{"storytombolmenuawal"}, 1);
        program.store().clearChanged();
        // Part of the recording's settings line, so it too must have its value before the recorder
        // is made.
        program.canQuit = true;
        std::ostringstream text;
        // Writes into a string stream; the last argument is the starting scene, and this session
        // names none.
        ReplayRecorder recorder(text, program, game, seed, std::nullopt);
        // For frames made by hand. Recording comes first, as in the script's hook below, so the
        // recorder sees the program as it is when the frame begins, including settings changed
        // since the last one.
        auto step = [&](const FrameInput& in) {
            recorder.record(in);
            program.frame(in);
        };
        // Empty input still has to go through `step`: the frames count, and leaving them out would
        // shift every later input.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) step({});
        };

        std::vector<scenario::Line> lines;
        std::string message;
        // Splitting the script finds faults in its text before any frame has run.
        EXPECT_TRUE(scenario::splitScript(R"(wait 0.5
click @PlayButton
wait 0.5
click @Card1Run
wait 3.75
key Space press
frames 1
key Space release
wait 2.6
key Down press
wait 0.5
key Down release
wait 1
click @PauseButton
wait 2
key Escape press
frames 1
key Escape release
wait 1
key X press
frames 1
key X release
)",
                                          lines, message));
        scenario::Scenario scenario(program, game.components, std::cout);
        // The scenario runs its frames itself and does not go through `step`, so this hook is what
        // gets them into the recording. It must be set before `run`, or the scripted part of the
        // session would be lost.
        scenario.beforeFrame = [&](const FrameInput& in) { recorder.record(in); };
        // Runs on the same program as the frames by hand, which carry on from wherever the script
        // leaves it.
        EXPECT_EQ(scenario.run(lines, message), 0) << message;

        FrameInput tap;  // the jump button, by finger
        // Each assignment replaces the list, so the down is not sent again with the up. The two
        // positions differ slightly, as a finger's do, and the quarter and half are exact in a
        // float, so the test can look for their text.
        tap.pointers = {{PointerEvent::Kind::Down, 3, {1214.0f, 674.0f}}};
        step(tap);
        tap.pointers = {{PointerEvent::Kind::Up, 3, {1214.25f, 674.5f}}};
        step(tap);
        frames(100);
        // The finger goes from y 250 to 331 over three frames, 81 units down and 2 across. The
        // last frame carries the final move and the lift together, which checks that the order
        // inside a frame is kept.
        FrameInput swipe;  // a swipe down on the world: a slide
        swipe.pointers = {{PointerEvent::Kind::Down, 4, {400.0f, 250.0f}}};
        step(swipe);
        swipe.pointers = {{PointerEvent::Kind::Move, 4, {401.5f, 290.0f}}};
        step(swipe);
        swipe.pointers = {{PointerEvent::Kind::Move, 4, {402.0f, 330.1f}},
                          {PointerEvent::Kind::Up, 4, {402.0f, 331.0f}}};
        step(swipe);
        frames(200);
        // Changed on the program and not through the input. The recorder has to notice it by
        // itself and puts `mute 1 motion 1` on the next frame's line.
        program.muted = true;  // F8 between two frames
        program.reducedMotion = true;
        frames(30);
        FrameInput away;
        away.focusLost = true;  // leaving the window pauses the run
        step(away);
        frames(60);
        FrameInput back;
        back.keys.press(Key::Escape);
        step(back);
        frames(240);
        // Adds the state and end lines, so it must come before the text is taken. No frame runs
        // between this and the description below, which is why the recorded end and the returned
        // state agree.
        recorder.finish();
        recording = text.str();
        const std::string state = describeState(program, game);
        // Closed only after the state has been described, since the description is read from the
        // live program.
        program.close();
        return state;
    }

    // Plays a file inside this process through the headless driver's own entry, with both outputs
    // caught in strings. The data folder can be given so that a test can play a recording on
    // changed data.
    Outcome play(const fs::path& file, const fs::path& data = wr::testing::kSourceDataDir) {
        HeadlessOptions options;
        options.dataDir = data;
        options.replay = file;
        std::ostringstream out;
        std::ostringstream err;
        const int status = runHeadless(options, game, out, err);
        return Outcome{status, out.str(), err.str()};
    }

    // For replays that must go well: status 0 and not a word of complaint. What is left is the
    // printed state, to be compared with what `record` returned.
    std::string replay(const fs::path& file) {
        const Outcome r = play(file);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }

    ComponentRegistry registry;
    // Made from `registry`, which must therefore be declared above it: members are built in the
    // order they are declared.
    const GameDefinition game = gameDefinition(registry);
    TempDir tmp;
    // Filled by `record` and empty until then, so a test has to record before it uses this.
    std::string recording;
};

// Compares the full text of the final state, not a few numbers. The items checked first guard
// against a session that went nowhere, for which equal states would prove little.
TEST_F(RecordedSession, ReplaysToTheSameStateTwiceInOneProcessAndInAnother) {
    const std::string recorded = record(987654321);
    // The session went where it was meant to: into a run, with a score, hearts left and
    // every kind of input in its recording.
    EXPECT_NE(recorded.find("scene 1\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("score 0\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("hearts 0\n"), std::string::npos) << recorded;
    for (const char* item :
         {"seed 987654321\n", "click \"PlayButton\" 0", "click \"Card1Run\" 0", "click \"PauseButton\" 0", "+Space",
          "-Down", "down 3 1214 674", "up 3 1214.25 674.5", "move 4 402 330.1", "mute 1 motion 1", "focus", "+X"}) {
        EXPECT_NE(recording.find(item), std::string::npos) << item << " is not in\n" << recording;
    }
    const fs::path file = tmp.path() / "session.replay";
    writeBytes(file, recording);

    EXPECT_EQ(replay(file), recorded);
    // The second play in the same process would differ if the first had left something behind in
    // globals or statics.
    EXPECT_EQ(replay(file), recorded);
    // The game binary starts with fresh memory, so agreement here shows that the result does not
    // hang on addresses or on anything this test process did before.
    const Outcome other = [&] {
        const fs::path out = tmp.path() / "out.txt";
        const fs::path err = tmp.path() / "err.txt";
        const int raw = std::system((shellQuoted(wr::testing::kGameBinary) + " --headless --replay " +
                                     shellQuoted(file) + " --data " + shellQuoted(wr::testing::kSourceDataDir) + " >" +
                                     shellQuoted(out) + " 2>" + shellQuoted(err))
                                        .c_str());
        // The exit status is packed inside what `system` returns. A child ended by a signal has
        // none and gives -1, which matches none of the expected statuses.
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out), readBytes(err)};
    }();
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, recorded);
}

TEST_F(RecordedSession, OneInputLessEndsElsewhere) {
    // The comparison above means something: the final state shows what the input did.
    const std::string recorded = record(5);
    const fs::path file = tmp.path() / "session.replay";
    // Puts one valid item in the place of another on the same line, so the frame count still fits
    // and the reader accepts the file. Removing the whole line would make it a damaged file,
    // refused with status 2 before anything is played.
    const std::string withoutPause = [&] {
        std::string text = recording;
        const std::size_t at = text.find("click \"PauseButton\" 0");
        EXPECT_NE(at, std::string::npos);
        return text.replace(at, std::string("click \"PauseButton\" 0").size(), "+Left");
    }();
    writeBytes(file, withoutPause);
    const Outcome r = play(file);
    EXPECT_NE(r.out, recorded);
    // The recording keeps where it ended: the replay says it went elsewhere, in one line.
    EXPECT_EQ(r.status, 1);
    // A search from position 0 backwards finds the text only at the start, so the message must
    // begin with the file's path.
    EXPECT_EQ(r.err.rfind(file.string() + ": the replay ended elsewhere than the recording: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(RecordedSession, KeepsTheDataItWasMadeOnAndWhereItEnded) {
    const std::string recorded = record(11);
    EXPECT_NE(recording.find("\ndata "), std::string::npos) << recording.substr(0, 400);
    // Every line of the state it ended in, just before the end line.
    std::string state;
    // Cuts the state into lines, each with its newline, and puts `state ` before each one. It
    // needs the text to end in a newline, as `nl` gives both the end of this line and the start of
    // the next.
    for (std::size_t at = 0; at < recorded.size();) {
        const std::size_t nl = recorded.find('\n', at);
        state += "state " + recorded.substr(at, nl - at + 1);
        at = nl + 1;
    }
    EXPECT_NE(recording.find(state + "end "), std::string::npos) << recording;

    const fs::path file = tmp.path() / "session.replay";
    // Changed data: a copy of the game's data with one scene file touched (a blank more).
    const fs::path data = tmp.path() / "data";
    // Works on a copy, since the file changed below would otherwise be the game's own data, used
    // by other tests.
    fs::copy(wr::testing::kSourceDataDir, data, fs::copy_options::recursive);
    fs::path scene;
    // Ends with whichever file the directory lists last, in no fixed order. Any of them will do: a
    // blank after the JSON changes the bytes, and so the fingerprint, but not what is read.
    for (const auto& e : fs::directory_iterator(data / "scenes")) scene = e.path();
    writeBytes(scene, readBytes(scene) + " ");
    writeBytes(file, recording);
    Outcome r = play(file, data);
    // Status 1 tells of a replay that was played but is in doubt; status 2 is for one that could
    // not be played at all.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind(file.string() + ": the recording was made on other game data (fingerprint ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, recorded);  // played all the same; a blank changes nothing else

    // An old recording, without these lines, plays as before and is checked against nothing.
    std::string old;
    for (std::size_t at = 0; at < recording.size();) {
        const std::size_t nl = recording.find('\n', at);
        const std::string line = recording.substr(at, nl - at + 1);
        // Drops whole lines by how they begin. None of them is a frame line, so the count on the
        // end line still holds.
        if (line.rfind("data ", 0) != 0 && line.rfind("state ", 0) != 0) old += line;
        at = nl + 1;
    }
    writeBytes(file, old);
    // `replay` also demands status 0 and no message, so a missing fingerprint or end state must
    // not bring a warning.
    EXPECT_EQ(replay(file), recorded);
}

TEST_F(RecordedSession, TheRecorderStopsAtADayWithTheStateItReached) {
    StartOptions start;
    start.dataDir = wr::testing::kSourceDataDir;
    start.saveDir = tmp.path() / "save";
    const std::unique_ptr<Session> session = Session::start(game, start, std::cerr);
    ASSERT_TRUE(session);
    Program& program = session->program();
    std::ostringstream text;
    ReplayRecorder recorder(text, program, game, 1, std::nullopt);
    // The program is not run: recording is all this is about.
    for (std::uint64_t i = 0; i < kMaxReplayFrames; ++i) ASSERT_TRUE(recorder.record({}));
    EXPECT_FALSE(recorder.record({}));
    EXPECT_FALSE(recorder.record({}));
    recorder.finish();  // already finished: nothing more
    const std::string state = describeState(program, game);
    const std::string written = text.str();
    // "end 5184000" and its newline are 12 characters, so this is the very end of the text.
    EXPECT_EQ(written.substr(written.size() - 12), "end 5184000\n");
    // The first and the last match being the same means there is one end line, although two frames
    // were refused and `finish` was called as well.
    EXPECT_EQ(written.find("end "), written.rfind("end "));
    Replay back;
    std::string problem;
    ASSERT_TRUE(readReplay(written, back, problem)) << problem;
    // The program has not moved, so the state taken now is the one the recorder wrote down.
    EXPECT_TRUE(sameEnd(back, state, problem)) << problem;
    program.close();
}

// The driver as a user runs it on a recording.
class ReplayDriver : public ::testing::Test {
protected:
    // Writes the text to a file, plays it with the game binary through the shell and gathers its
    // status and both outputs. `options` goes into the command unquoted so that it can hold
    // several words.
    Outcome run(const std::string& text, const std::string& options = "") {
        const fs::path file = tmp.path() / "bug.replay";
        writeBytes(file, text);
        const fs::path out = tmp.path() / "out.txt";
        const fs::path err = tmp.path() / "err.txt";
        // Nothing may land in the player's own save folder.
        const std::string command = "XDG_DATA_HOME=" + shellQuoted(tmp.path() / "xdg") + " " +
                                    shellQuoted(wr::testing::kGameBinary) + " --headless --replay " +
                                    shellQuoted(file) + " --data " + shellQuoted(wr::testing::kSourceDataDir) + " " +
                                    options + " >" + shellQuoted(out) + " 2>" + shellQuoted(err);
        const int raw = std::system(command.c_str());
        // The folder was not created beforehand, so its presence would mean that the replay had
        // written a save there.
        EXPECT_FALSE(fs::exists(tmp.path() / "xdg"));
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out), readBytes(err)};
    }
    TempDir tmp;
};

// The 30 idle frames and the one with Escape make the 31 on the end line and in the printed state.
// The saved score can come only from the recording's own value line.
TEST_F(ReplayDriver, PlaysARecordingAndPrintsTheStateItEndedIn) {
    const Outcome r = run(kHead + "store 1\nvalue \"HighScore\" float 12.5\nframes\nidle 30\n+Escape\nend 31\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("frame 31\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("saved \"HighScore\" float 12.5\n"), std::string::npos) << r.out;
}

TEST_F(ReplayDriver, ADamagedRecordingGivesOneLineAndStatusTwo) {
    const Outcome r = run(kStart + "idle 5\n+Jump\nend 6\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const fs::path file = tmp.path() / "bug.replay";
    EXPECT_EQ(r.err, file.string() + ": line 8: unknown key Jump\n");
}

TEST_F(ReplayDriver, ARecordingOnOtherDataOrEndingElsewhereSaysSoWithStatusOne) {
    const fs::path file = tmp.path() / "bug.replay";
    Outcome r = run(kHead + "data 0000000000000000\nstore 0\nframes\nidle 3\nend 3\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(file.string() + ": the recording was made on other game data (fingerprint 0000000000000000, "
                                          "this data ",
                          0),
              0u)
        << r.err;
    // The closing bracket right before the line break shows that the message is complete after the
    // second fingerprint.
    EXPECT_NE(r.err.find(")\n"), std::string::npos) << r.err;
    // The warning does not stop the replay: all three frames are played and the state is still
    // printed.
    EXPECT_NE(r.out.find("frame 3\n"), std::string::npos) << r.out;

    // States are compared from their first line on. The recording's only line is `frame 99`, while
    // the replay's state begins with its scene, so that is the pair the message shows, not the two
    // frame lines.
    r = run(kStart + "idle 3\nstate frame 99\nend 3\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(file.string() + ": the replay ended elsewhere than the recording: \"scene ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\" where the recording has \"frame 99\"\n"), std::string::npos) << r.err;
}

// The same reading rule as in the text test, checked here from a real file through the binary.
TEST_F(ReplayDriver, ARecordingWithWindowsLineEndingsPlays) {
    const Outcome r =
        run("whisker-run-replay 1\r\nseed 1\r\nscene none\r\nsettings quit 1 mute 0 motion 0\r\nstore "
            "0\r\nframes\r\nidle 30\r\n+Escape\r\nend 31\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("frame 31\n"), std::string::npos) << r.out;
}

// The text itself is sound, so the file is accepted and the trouble shows only in play, hence
// status 1 and not 2. Five idle frames run, the click belongs to the sixth, and the replay stops
// before that frame: the message says frame 6 and the state frame 5.
TEST_F(ReplayDriver, ARecordingThatGoesAnotherWayStopsWithStatusOne) {
    const Outcome r = run(kStart + "idle 5\nclick \"NoSuchButton\" 0\nend 6\n");
    EXPECT_EQ(r.status, 1);
    const fs::path file = tmp.path() / "bug.replay";
    EXPECT_EQ(r.err, file.string() +
                         ": frame 6: click \"NoSuchButton\" 0: there is no such object now (the session went another "
                         "way than the recorded one)\n");
    EXPECT_NE(r.out.find("frame 5\n"), std::string::npos) << r.out;  // the state it got to
}

TEST_F(ReplayDriver, OptionsThatDoNotGoWithARecordingAreRefused) {
    // A valid recording of no frames, so a refusal can come only from the options.
    const std::string ok = kStart + "end 0\n";
    for (const std::string& options : {std::string("--seed 3"), std::string("--save-dir /tmp/x")}) {
        const Outcome r = run(ok, options);
        EXPECT_EQ(r.status, 2) << options;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("does not go with --replay"), std::string::npos) << r.err;
    }
    // The command already has one `--replay` with its file. This second one stands last, with
    // nothing after it to be its value.
    const Outcome missing = run(ok, "--replay");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "--replay needs a recording\n");
}

// Tests the parser alone, without starting a game; the file names need not exist because nothing
// is opened.
TEST(ReplayOptions, TheCommandLineTakesARecordingInPlaceOfAScript) {
    struct Case {
        std::vector<std::string> args;
        // Doubles as the expected result: an empty error means the parser must return true and
        // print nothing.
        std::string error;  // empty when the options are good
    };
    const std::vector<Case> cases = {
        {{"--headless", "--replay", "r.txt", "--data", "d", "--log", "l.txt"}, ""},
        {{"--replay", "r.txt", "--headless"}, ""},
        {{"--headless", "s.txt"}, ""},
        {{"--headless"}, "--headless needs a script file (or --replay FILE)\n"},
        {{"--headless", "--replay"}, "--replay needs a recording\n"},
        {{"--headless", "s.txt", "--replay", "r.txt"},
         "--replay plays a recording instead of a script: give one of them\n"},
        {{"--headless", "--replay", "r.txt", "--seed", "4"},
         "--seed does not go with --replay: the recording holds its seed and saved values, and plays in a temporary "
         "folder\n"},
    };
    for (const Case& c : cases) {
        HeadlessOptions options;
        std::ostringstream err;
        const bool ok = parseHeadlessOptions(c.args, options, err);
        EXPECT_EQ(ok, c.error.empty()) << c.args.size() << " words, from " << c.args.front();
        EXPECT_EQ(err.str(), c.error);
        // Picks out the good cases that name a recording. The good script case has two words and
        // is left out by the count, and in the others the script must stay empty, since one of the
        // two excludes the other.
        if (ok && c.args.size() > 2 && c.args[1] != "s.txt") {
            EXPECT_EQ(options.replay, std::optional<fs::path>("r.txt"));
            EXPECT_TRUE(options.script.empty());
        }
    }
}

}  // namespace
}  // namespace wr
