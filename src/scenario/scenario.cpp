/*
 * Carries out a script line by line, turning the exception that stops it into an exit status, and
 * advances the program within a frame budget shared by the whole script.
 */
#include "scenario/scenario.hpp"

#include "scenario/commands.hpp"
#include "scenario/errors.hpp"

namespace wr::scenario {

int Scenario::run(const std::vector<Line>& lines, std::string& message) {
    for (const Line& line : lines) {
        try {
            runCommand(*this, line);
        } catch (const ExpectationFailed& e) {
            message = "line " + std::to_string(line.number) + ": " + e.what();
            return 1;
        } catch (const ScriptError& e) {
            message = "line " + std::to_string(line.number) + ": " + e.what();
            return 2;
        }
    }
    return 0;
}

void Scenario::runFrames(std::uint64_t n) {
    // Capping first keeps the subtraction from wrapping below zero.
    if (n > frameBudget) n = frameBudget;
    frameBudget -= n;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (beforeFrame) beforeFrame(next);
        program.frame(next);
        // Cleared so that gathered input acts in one frame only.
        next = FrameInput{};
    }
}

}  // namespace wr::scenario
