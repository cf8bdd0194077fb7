#pragma once
// What a front end is told of the game it runs: its component types, and the game's own rules
// for raw input (what leaving the window means, ...). The game makes one in main; the test
// bed makes one of its test components.

#include <functional>

namespace wr {

class ComponentRegistry;
class Program;
struct FrameInput;

struct GameDefinition {
    const ComponentRegistry& components;
    // Applied to every frame's input before the frame runs; may be empty.
    std::function<void(const Program&, FrameInput&)> inputRules;
};

}  // namespace wr
