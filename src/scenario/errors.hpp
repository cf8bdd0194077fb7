#pragma once
// How a script line stops the scenario. Commands and the expression evaluator throw these;
// the scenario puts the line number in front and turns them into the exit status.

#include <stdexcept>
#include <string>

namespace wr::scenario {

// The line is wrong: an unknown command, object, field or a bad value. Exit status 2.
struct ScriptError : std::runtime_error {
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// An `expect` did not hold. Exit status 1.
struct ExpectationFailed : std::runtime_error {
    explicit ExpectationFailed(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace wr::scenario
