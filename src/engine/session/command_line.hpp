#pragma once
// The game's command line, read by one set of rules whatever the mode:
//
//   whisker-run [--fullscreen | --windowed] [--mute] [--save-dir DIR] [--data DIR] [--scene N]
//               [--seed N] [--record FILE] [--screenshot FILE [--frames N] [--script SCRIPT]]
//   whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]
//   whisker-run --headless --replay FILE [--data DIR] [--log FILE]
//   whisker-run --version            whisker-run --help
//
// `--headless` anywhere asks for no window. An option has one rule wherever it goes: the value
// it needs and the numbers it takes (--seed a whole number from 0 to 2^64 - 1 in the window as
// in the scenario driver), so a bad value is refused alike in every mode, and so is an option
// the mode does not know. What is wrong ends the reading with one line on the error stream
// (an unknown option in the window's mode adds the usage) before anything starts; nothing is
// touched while reading, but --log's folder is looked at: it must be there.
//
// --help (or -h) in the window's mode asks for the usage whatever else is given: it is what a
// lost player types. --version asks for the version once the rest of the line is good.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace wr {

struct CommandLine {
    enum class Mode {
        Window,  // the game in a window (the default)
        Script,  // --headless SCRIPT: a scenario with no window
        Replay,  // --headless --replay FILE: a recording played with no window
    };
    Mode mode = Mode::Window;
    bool help = false;
    bool version = false;

    // Every mode (a replay refuses --save-dir and --seed: the recording holds them).
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint64_t> seed;

    // The window.
    std::optional<bool> fullscreen;  // --fullscreen or --windowed; else as the window was left
    bool mute = false;
    std::optional<int> scene;
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> frames;                    // run before the screenshot is taken
    std::optional<std::filesystem::path> record;  // every frame's input goes there

    // The scenario: --headless's script, or, in the window, the one --script plays before the
    // screenshot.
    std::optional<std::filesystem::path> script;

    // No window.
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> log;  // the development log, one line a line
};

// Reads `args` (without the program name) into `line` by the rules of the mode `--headless`
// picks. Returns false after one line on `err` (and the usage, for an unknown option in the
// window's mode) when the line is wrong.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err);

// The same by the rules with no window, whether `--headless` is there or not: the scenario
// driver's own door.
bool parseHeadlessCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err);

// The usage and the keys, for --help and an unknown option.
void printUsage(std::ostream& out);

}  // namespace wr
