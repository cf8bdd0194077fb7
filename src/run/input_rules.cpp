/*
 * Joins several input rules into one that runs them in turn on the same frame input.
 */
#include "run/input_rules.hpp"

#include <utility>

#include "run/focus_pause.hpp"
#include "run/swipe_controls.hpp"

namespace wr {

InputRule chainInputRules(std::vector<InputRule> rules) {
    // Calling an empty std::function throws std::bad_function_call, so empty rules are dropped
    // before the chain is built.
    std::erase_if(rules, [](const InputRule& r) { return !r; });
    return [rules = std::move(rules)](const Program& program, FrameInput& input) mutable {
        for (InputRule& rule : rules) rule(program, input);
    };
}

InputRule gameInputRules() { return chainInputRules({pauseOnFocusLoss, SwipeControls{}}); }

}  // namespace wr
