#pragma once
// The headless scenario driver: runs the game with no window at a fixed 60 frames per second
// and carries out a script, one command a line (commands.hpp, evaluator.hpp). It is how tests
// drive whole scenes, how a bug is reproduced and how a designer checks a change.
//
//   whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]
//
// Exit status: 0 when the script ran to its end, 1 when an `expect` did not hold, 2 when the
// script or the data is wrong (the message names the line or the file).
//
//   whisker-run --headless --replay FILE [--data DIR] [--log FILE]
//
// plays a recording (replay.hpp) from its saved values and seed in a temporary save folder
// and prints the state it ended in (describeState). Exit status: 0 when it played to its
// end, 1 when the session went another way than the recorded one (a clicked button was not
// there), 2 when the recording is damaged or the data is wrong.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontends/headless/options.hpp"

namespace wr {

struct GameDefinition;

int runHeadless(const HeadlessOptions& options, const GameDefinition& game, std::ostream& out, std::ostream& err);

// Reads `--headless SCRIPT` and the options above from `args` (without the program name),
// by the game's command-line rules (engine/session/command_line.hpp); returns the exit
// status. `defaultData` is used without `--data`. A log that cannot be written is refused
// with status 2 before the script runs.
int headlessMain(const std::vector<std::string>& args, const GameDefinition& game,
                 const std::filesystem::path& defaultData, std::ostream& out, std::ostream& err);

}  // namespace wr
