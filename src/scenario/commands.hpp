#pragma once
// The commands of scenario scripts: one table, each entry with its name, how it is written
// and its handler. The unknown-command message and the usage errors come from this table.
//
// Commands that give input (`key`, `click`, `call`, `contact`) act in the next frame; the
// others act at once.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/script.hpp"

namespace wr::scenario {

class Scenario;

// The most frames one `frames` or `wait` runs, and a whole script: a day of game at 60
// frames per second.
inline constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 24;
inline constexpr double kMaxWaitSeconds = 60.0 * 60 * 24;

struct Command {
    static constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

    std::string_view name;
    std::string_view usage;                               // how a line with this command is written
    std::size_t minWords;                                 // words after the name
    std::size_t maxWords;                                 // or kAny
    void (*run)(Scenario&, std::span<const Word> words);  // the words after the name
};

std::span<const Command> commandTable();

// Whether the `frames` and `wait` lines of a script run no more than kMaxFrames in all;
// false with "line L: ..." (the line that goes past a day) in `error` when they run more.
// Checked before a script runs: one that would play for days is refused at once.
bool checkLength(const std::vector<Line>& lines, std::string& error);

// Runs one line. Throws ScriptError or ExpectationFailed (errors.hpp).
void runCommand(Scenario& scenario, const Line& line);

}  // namespace wr::scenario
