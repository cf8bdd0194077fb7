#pragma once
// What the headless scenario driver is asked to do, as the command line gives it
// (engine/session/command_line.hpp):
//
//   whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]
//   whisker-run --headless --replay FILE [--data DIR] [--log FILE]

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace wr {

struct CommandLine;

struct HeadlessOptions {
    std::filesystem::path script;
    // A recording to play instead of a script (replay.hpp); it brings its own seed and
    // saved values, and plays in a fresh temporary save folder.
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> saveDir;  // else a fresh temporary folder
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> logFile;  // the development log, one line a line
};

// The driver's part of a command line read with no window; `dataDir` stands without --data.
HeadlessOptions headlessOptions(const CommandLine& line, const std::filesystem::path& dataDir);

// Reads `args` (without the program name) into `options`, whose `dataDir` is kept unless
// `--data` is given. Returns false after one line on `err` when they are wrong.
bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options, std::ostream& err);

}  // namespace wr
