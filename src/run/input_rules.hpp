#pragma once
// The game's rules for raw input, as one rule for `GameDefinition::inputRules`: leaving the
// window pauses a run (focus_pause.hpp), then swipes slide and jump (swipe_controls.hpp).
// Each rule sees the input as the ones before it left it. A copy of the rules keeps its own
// swipe state, so every program it is installed on watches its own pointers.

#include <functional>
#include <vector>

namespace wr {

class Program;
struct FrameInput;

using InputRule = std::function<void(const Program&, FrameInput&)>;

// The rules applied one after the other, in the order given; empty ones are skipped.
InputRule chainInputRules(std::vector<InputRule> rules);

InputRule gameInputRules();

}  // namespace wr
