#pragma once
// A scenario in progress: the program it drives, the input gathered for the next frame and
// what the script reads back. The commands (commands.hpp) act on it line by line.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "scenario/evaluator.hpp"
#include "scenario/script.hpp"
#include "engine/runtime/program.hpp"

namespace wr {
class ComponentRegistry;
}

namespace wr::scenario {

class Scenario {
public:
    // `out` receives what `print` prints.
    Scenario(Program& driven, const ComponentRegistry& types, std::ostream& printed)
        : program(driven), registry(types), out(printed), evaluator(driven, types, lastLog) {}

    // Carries out the lines in order. Returns 0 when the script ran to its end, 1 when an
    // `expect` did not hold, 2 for a bad line; `message` then says "line L: ...".
    int run(const std::vector<Line>& lines, std::string& message);

    // Runs `n` frames, the first with the input gathered so far, the others with none; never
    // more than `frameBudget` frames in all (the fuzz target keeps each script short with it).
    void runFrames(std::uint64_t n);
    std::uint64_t frameBudget = UINT64_MAX;
    // Told of each frame's input just before the program gets it (a recording listens here).
    std::function<void(const FrameInput&)> beforeFrame;

    Program& program;
    const ComponentRegistry& registry;
    std::ostream& out;
    std::string lastLog;  // the last line of the development log
    FrameInput next;      // input for the next frame
    Evaluator evaluator;
};

}  // namespace wr::scenario
