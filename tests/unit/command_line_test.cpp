// The game's command line, read by the one parser every mode uses: the same option takes the
// same values in the window and with no window, and what is wrong is refused with one line in
// every mode, before anything starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session/command_line.hpp"

namespace wr {
namespace {

using Mode = CommandLine::Mode;
using Args = std::vector<std::string>;

// Labels a case in failure output. The separator goes in only once there is text, so no arguments
// give an empty label.
std::string joined(const Args& args) {
    std::string out;
    for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// The first line said, without the list of options the driver adds to an unknown one.
std::string firstLine(const std::string& said) {
    // With no newline, find returns npos and substr keeps the whole text.
    const std::string line = said.substr(0, said.find('\n'));
    // Cuts "unknown option --bogus (--headless SCRIPT, ..." down to "unknown option --bogus", and
    // leaves a line without the list whole. That lets one expected text serve both modes.
    return line.substr(0, line.find(" (--headless SCRIPT"));
}

// An empty optional means the option was not given, which differs from a given 0: the line with
// "--seed 0" must yield a seed holding 0, not an empty one.
struct Good {
    Args args;
    Mode mode;
    std::optional<std::uint64_t> seed;
    std::optional<int> scene;
    // Filled by --script in the window and by the argument of --headless in the driver. A replay
    // leaves it empty.
    std::optional<std::filesystem::path> script;
};

TEST(CommandLineParser, ReadsEachModesGoodLines) {
    // The largest seed, 2^64 - 1, is tried in both modes, since a signed or narrower type on the
    // way would change it. A repeated --fullscreen is accepted, and --seed may stand before
    // --headless.
    const Good cases[] = {
        {{}, Mode::Window, {}, {}, {}},
        {{"--seed", "0", "--scene", "3"}, Mode::Window, 0, 3, {}},
        {{"--seed", "18446744073709551615"}, Mode::Window, 18446744073709551615u, {}, {}},
        {{"--scene", "-1"}, Mode::Window, {}, -1, {}},  // a number the data is asked about
        {{"--screenshot", "a.png", "--frames", "1000000", "--script", "s.txt"}, Mode::Window, {}, {}, "s.txt"},
        {{"--fullscreen", "--fullscreen", "--mute", "--record", "r.txt"}, Mode::Window, {}, {}, {}},
        {{"--headless", "s.txt", "--seed", "18446744073709551615"}, Mode::Script, 18446744073709551615u, {}, "s.txt"},
        {{"--seed", "7", "--headless", "s.txt", "--log", "log.txt"}, Mode::Script, 7, {}, "s.txt"},
        {{"--headless", "--replay", "r.txt", "--data", "d"}, Mode::Replay, {}, {}, {}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // A new line and stream for each case, so no value or message carries over from the case
        // before.
        CommandLine line;
        std::ostringstream err;
        // ASSERT leaves the whole test at the first refused line, because its fields would mean
        // nothing; the later EXPECTs report and go on.
        ASSERT_TRUE(parseCommandLine(c.args, line, err)) << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.seed, c.seed);
        EXPECT_EQ(line.scene, c.scene);
        EXPECT_EQ(line.script, c.script);
        EXPECT_FALSE(line.version);
    }
}

struct Bad {
    Args args;
    std::string says;  // the whole first line
};

// A value is refused alike in the window and in the scenario driver.
TEST(CommandLineParser, RefusesABadValueAlikeInEveryMode) {
    // The second seed is one past the largest. An empty value and a missing one get different
    // messages: the first is quoted back as a bad number, the second says that a number is needed.
    // The last row shows that --version does not hide an unknown option after it.
    const Bad values[] = {
        {{"--seed", "-5"}, "--seed needs a whole number from 0 to 18446744073709551615, got -5"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, got 18446744073709551616"},
        {{"--seed", "+5"}, "--seed needs a whole number from 0 to 18446744073709551615, got +5"},
        {{"--seed", "12x"}, "--seed needs a whole number from 0 to 18446744073709551615, got 12x"},
        {{"--seed", ""}, "--seed needs a whole number from 0 to 18446744073709551615, got "},
        {{"--seed"}, "--seed needs a number"},
        {{"--save-dir"}, "--save-dir needs a folder"},
        {{"--data"}, "--data needs a folder"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--version", "--bogus"}, "unknown option --bogus"},
    };
    const Args window = {};
    // The script name satisfies --headless, so the refusal can come only from the arguments added
    // after it.
    const Args script = {"--headless", "s.txt"};
    for (const Args& mode : {window, script}) {
        for (const Bad& c : values) {
            Args args = mode;
            // The bad value goes after the mode's own arguments: "--seed -5" becomes "--headless
            // s.txt --seed -5" for the driver.
            args.insert(args.end(), c.args.begin(), c.args.end());
            SCOPED_TRACE(joined(args));
            CommandLine line;
            std::ostringstream err;
            EXPECT_FALSE(parseCommandLine(args, line, err));
            EXPECT_EQ(firstLine(err.str()), c.says);
        }
    }
}

TEST(CommandLineParser, RefusesWhatOneModeCannotHonour) {
    // 4294967297 is 2^32 + 1, which would turn into scene 1 if it were cut to 32 bits; the message
    // must repeat it in full. The frame count of twenty nines does not fit 64 bits, yet it must be
    // reported as out of range, while "many" is reported as no number at all.
    const Bad cases[] = {
        // the window
        {{"--scene", "4294967297"}, "--scene: there is no scene 4294967297"},
        {{"--scene", "three"}, "--scene needs a whole number, got three"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames needs a number of frames from 1 to 1000000, got 0"},
        {{"--screenshot", "a.png", "--frames", "99999999999999999999"},
         "--frames needs a number of frames from 1 to 1000000, got 99999999999999999999"},
        {{"--screenshot", "a.png", "--frames", "many"}, "--frames needs a whole number, got many"},
        {{"--frames", "3"},
         "--frames only goes with --screenshot FILE (the frames run, or the script played, before the picture is "
         "taken)"},
        {{"--windowed", "--fullscreen"}, "--fullscreen and --windowed cannot go together: give one of them"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--log", "log.txt"}, "unknown option --log"},
        // no window
        {{"--headless"}, "--headless needs a script file (or --replay FILE)"},
        {{"--headless", "--version"}, "--headless needs a script file (or --replay FILE)"},
        {{"--headless", "s.txt", "--mute"},
         "unknown option --mute (--headless SCRIPT, --replay FILE, --save-dir DIR, --data DIR, --seed N, --log FILE)"},
        {{"--headless", "--replay", "r.txt", "--save-dir", "d"},
         "--save-dir does not go with --replay: the recording holds its seed and saved values, and plays in a "
         "temporary folder"},
        {{"--headless", "s.txt", "--log", "/no/such/folder/log.txt"},
         "--log: there is no folder /no/such/folder for the log /no/such/folder/log.txt"},
        {{"--headless", "--replay", "r.txt", "--log", "/no/such/folder/log.txt"},
         "--log: there is no folder /no/such/folder for the log /no/such/folder/log.txt"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(joined(c.args));
        CommandLine line;
        std::ostringstream err;
        EXPECT_FALSE(parseCommandLine(c.args, line, err));
        // Compares the full first line, without firstLine, so the row for --mute also fixes the
        // driver's list of options. A changed option there means changing that row.
        EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.says);
    }
}

TEST(CommandLineParser, HelpComesWhateverElseIsGivenAndTheVersionOnlyWithAGoodLine) {
    struct Case {
        Args args;
        bool ok;
        bool help;
        bool version;
    };
    // "--frames 0" is refused elsewhere, but -h beside it still gives help. --version has no such
    // power: with "--seed -1" the line is refused.
    const Case cases[] = {
        {{"--help"}, true, true, false},
        {{"--frames", "0", "-h"}, true, true, false},
        {{"--version"}, true, false, true},
        {{"--mute", "--version"}, true, false, true},
        {{"--headless", "s.txt", "--version"}, true, false, true},
        {{"--version", "--seed", "-1"}, false, false, true},
        {{"--headless", "s.txt", "--help"}, false, false, false},  // the driver has no usage of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        CommandLine line;
        std::ostringstream err;
        EXPECT_EQ(parseCommandLine(c.args, line, err), c.ok) << err.str();
        // An accepted line must write nothing to the error stream, and a refused one must say
        // something.
        EXPECT_EQ(err.str().empty(), c.ok);
        // After a refusal the contents of the line are not compared, so `help` and `version` in
        // the rows with `ok` false have no effect.
        if (!c.ok) continue;
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
    }
}

}  // namespace
}  // namespace wr
