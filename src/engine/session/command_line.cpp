/*
 * Turns the program's arguments into a CommandLine by walking one table of options that says in
 * which mode each is read and whether a value follows it. Both public parsers end in parseAs, one
 * after looking for --headless among the arguments, the other with that mode fixed. parseAs looks
 * up each word, lets readFlag or readValue write it into the caller's line, and once the words are
 * read runs the checks that span several options. The first problem is written to err and ends the
 * reading, so fields set before it stay set and line is to be used only after a true return.
 */
#include "engine/session/command_line.hpp"

#include <charconv>
#include <ostream>
#include <string_view>
#include <system_error>

namespace wr {

namespace {

// Picks the case that readFlag or readValue runs; which of the two gets it depends on whether the
// option's rule has a missing text.
enum class Id {
    Fullscreen,
    Windowed,
    Mute,
    SaveDir,
    Data,
    Seed,
    Scene,
    Frames,
    Screenshot,
    Script,
    Record,
    Headless,
    Replay,
    Log,
    Version
};

// The two mode flags are independent: --seed has both, --scene only the window's, --replay only
// the headless one. An option whose flag is off in the current mode is refused as unknown.
struct Rule {
    std::string_view name;
    Id id;
    bool window;          // read in the window's mode
    bool headless;        // read with no window
    const char* missing;  // "NAME needs ..." when its value is missing; null: it takes none
};

// One rule an option. Where both modes read an option, its words are the scenario driver's.
constexpr Rule kRules[] = {
    {"--fullscreen", Id::Fullscreen, true, false, nullptr},
    {"--windowed", Id::Windowed, true, false, nullptr},
    {"--mute", Id::Mute, true, false, nullptr},
    {"--save-dir", Id::SaveDir, true, true, "a folder"},
    {"--data", Id::Data, true, true, "a folder"},
    {"--seed", Id::Seed, true, true, "a number"},
    {"--scene", Id::Scene, true, false, "a value"},
    {"--frames", Id::Frames, true, false, "a value"},
    {"--screenshot", Id::Screenshot, true, false, "a value"},
    {"--script", Id::Script, true, false, "a value"},
    {"--record", Id::Record, true, false, "a value"},
    {"--headless", Id::Headless, false, true, "a script file"},
    {"--replay", Id::Replay, false, true, "a recording"},
    {"--log", Id::Log, false, true, "a file"},
    {"--version", Id::Version, true, true, nullptr},
};

// The name must match in full, so --seed=5 finds no rule. Null stands both for a word no mode
// knows and for one that belongs to the other mode. The pointer leads into the constant table and
// stays valid.
const Rule* ruleOf(std::string_view name, bool headless) {
    for (const Rule& rule : kRules) {
        if (rule.name == name && (headless ? rule.headless : rule.window)) return &rule;
    }
    return nullptr;
}

// A whole number in plain decimal digits (a minus first for a negative one) and nothing
// else: no sign of plus, no spaces. Out of range when it is one but does not fit in T.
template <class T>
std::errc readWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use. 12abc leaves ptr at the a and is
    // invalid; 99999999999 read into a 32-bit int reaches the end and comes back as out of range.
    // An empty text has ptr at the end too, and its ec says invalid.
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ptr != end) return std::errc::invalid_argument;
    return ec;
}

// Stores a value in its field; paths are kept as typed. An option given twice keeps the later
// value.
bool readValue(Id id, const std::string& v, CommandLine& line, std::ostream& err) {
    switch (id) {
        case Id::SaveDir: line.saveDir = v; return true;
        case Id::Data: line.dataDir = v; return true;
        case Id::Screenshot: line.screenshot = v; return true;
        // --script and --headless share one field without clashing, because each is read in a mode
        // that refuses the other.
        case Id::Script:
        case Id::Headless: line.script = v; return true;
        case Id::Record: line.record = v; return true;
        case Id::Replay: line.replay = v; return true;
        case Id::Log: line.log = v; return true;
        case Id::Seed: {
            std::uint64_t seed = 0;
            // One message serves both failures, as it states the whole range: -1 is no unsigned
            // number and 18446744073709551616 is one too large.
            if (readWhole(v, seed) != std::errc()) {
                err << "--seed needs a whole number from 0 to 18446744073709551615, got " << v << '\n';
                return false;
            }
            line.seed = seed;
            return true;
        }
        case Id::Scene: {
            int scene = 0;
            const std::errc read = readWhole(v, scene);
            // Text and oversized numbers are told apart: 2x is answered with the need for a whole
            // number, 99999999999 with the scene that does not exist.
            if (read == std::errc::result_out_of_range) {
                err << "--scene: there is no scene " << v << '\n';  // whatever the data holds
                return false;
            }
            if (read != std::errc()) {
                err << "--scene needs a whole number, got " << v << '\n';
                return false;
            }
            line.scene = scene;
            return true;
        }
        case Id::Frames: {
            int frames = 0;
            const std::errc read = readWhole(v, frames);
            // Only text stops here. A number too large for int goes on to the range message below,
            // together with 0 and 1000001.
            if (read != std::errc() && read != std::errc::result_out_of_range) {
                err << "--frames needs a whole number, got " << v << '\n';
                return false;
            }
            if (read != std::errc() || frames < 1 || frames > 1000000) {
                err << "--frames needs a number of frames from 1 to 1000000, got " << v << '\n';
                return false;
            }
            line.frames = frames;
            return true;
        }
        // Left for ids that take no value; parseAs sends those to readFlag.
        default: return true;
    }
}

bool readFlag(Id id, CommandLine& line, std::ostream& err) {
    switch (id) {
        case Id::Fullscreen:
        case Id::Windowed: {
            const bool full = id == Id::Fullscreen;
            // The empty optional means neither was given yet. --fullscreen twice agrees with
            // itself and passes, while --fullscreen --windowed compares true with false and is
            // refused.
            if (line.fullscreen && *line.fullscreen != full) {
                err << "--fullscreen and --windowed cannot go together: give one of them\n";
                return false;
            }
            line.fullscreen = full;
            return true;
        }
        case Id::Mute: line.mute = true; return true;
        case Id::Version: line.version = true; return true;
        default: return true;
    }
}

// What a mode needs and what cannot go together, once every option is read.
bool checkWindow(const CommandLine& line, std::ostream& err) {
    // What only a screenshot uses is refused without one, rather than left unused unsaid.
    if (!line.screenshot && (line.frames || line.script)) {
        // When both were given, --frames is the one named.
        err << (line.frames ? "--frames" : "--script")
            << " only goes with --screenshot FILE (the frames run, or the script played, before the picture is "
               "taken)\n";
        return false;
    }
    return true;
}

// Also settles line.mode, which keeps the value it came with until one of the two branches
// succeeds.
bool checkHeadless(CommandLine& line, std::ostream& err) {
    // The recording is looked at first, so that --headless --replay FILE is not asked for a
    // script.
    if (line.replay) {
        if (line.script) {
            err << "--replay plays a recording instead of a script: give one of them\n";
            return false;
        }
        if (line.saveDir || line.seed) {
            err << (line.seed ? "--seed" : "--save-dir")
                << " does not go with --replay: the recording holds its seed and saved values, and plays in a "
                   "temporary folder\n";
            return false;
        }
        line.mode = CommandLine::Mode::Replay;
        return true;
    }
    if (!line.script) {
        err << "--headless needs a script file (or --replay FILE)\n";
        return false;
    }
    line.mode = CommandLine::Mode::Script;
    return true;
}

// The log is opened once the data is read; a folder that is not there would lose it unsaid.
bool checkLogFolder(const CommandLine& line, std::ostream& err) {
    if (!line.log) return true;
    const std::filesystem::path folder = line.log->parent_path();
    std::error_code ec;
    // A bare name such as run.log has an empty parent and means the current folder, so it passes
    // without a look at the disk. The error code keeps a failed look from throwing; such a folder
    // counts as absent.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    err << "--log: there is no folder " << folder.string() << " for the log " << line.log->string() << '\n';
    return false;
}

bool parseAs(bool headless, const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
    // Help is looked for before any option is judged, so --bogus --help still succeeds, with only
    // help set. With no window neither word has a rule, and both end as unknown options.
    if (!headless) {
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h") {
                line.help = true;
                return true;
            }
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Rule* rule = ruleOf(a, headless);
        if (!rule) {
            err << "unknown option " << a;
            if (headless) {
                err << " (--headless SCRIPT, --replay FILE, --save-dir DIR, --data DIR, --seed N, --log FILE)\n";
            } else {
                err << '\n';
                printUsage(err);
            }
            return false;
        }
        // --headless is followed by a script, or by the other options when a recording is played.
        if (rule->id == Id::Headless && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) continue;
        // No missing text means the option stands alone, and the next word is an option again.
        if (!rule->missing) {
            if (!readFlag(rule->id, line, err)) return false;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << a << " needs " << rule->missing << '\n';
            return false;
        }
        // Stepping i onto the value keeps the loop from reading it as an option. The value is
        // taken even when it starts with a dash, so --frames -5 gets the message about the range.
        if (!readValue(rule->id, args[++i], line, err)) return false;
    }
    // These checks wait for the last word because options come in any order: --frames 5 may stand
    // before its --screenshot.
    if (headless ? !checkHeadless(line, err) : !checkWindow(line, err)) return false;
    return checkLogFolder(line, err);
}

}  // namespace

// The mode must be known before the first option is looked up, since the same word can be good in
// one mode and unknown in the other. An empty args passes as a plain window start.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
    for (const std::string& a : args) {
        if (a == "--headless") return parseAs(true, args, line, err);
    }
    return parseAs(false, args, line, err);
}

// Here --replay FILE is enough by itself; through parseCommandLine the same line without
// --headless is refused, as the window's mode does not know --replay.
bool parseHeadlessCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
    return parseAs(true, args, line, err);
}

void printUsage(std::ostream& out) {
    out << "usage: whisker-run [--fullscreen | --windowed] [--mute] [--save-dir DIR] [--data DIR] [--scene N]\n"
           "                   [--seed N] [--record FILE] [--screenshot FILE [--frames N] [--script SCRIPT]]\n"
           "       whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]\n"
           "       whisker-run --headless --replay FILE [--data DIR] [--log FILE]\n"
           "keys: Space/Up jump, Down/S slide, X skill, Escape pause, F8 sound on/off, F7 camera shake on/off,\n"
           "      F11 full screen (jump, slide, skill and pause take keys of your own on the Keys panel);\n"
           "      the window opens where it was left (settings.json beside the save)\n";
}

}  // namespace wr
