#pragma once
// What the engine and its front ends are told of the game they run: everything game-specific
// reaches them through here. The game makes one in main (src/game/game_definition.cpp); the
// test bed makes one of its test components.

#include <functional>
#include <span>
#include <string>

#include "engine/save/key_info.hpp"

namespace wr {

class ComponentRegistry;
class Program;
struct FrameInput;

struct GameDefinition {
    // Its component types, and the description of its class-level fields.
    const ComponentRegistry& components;
    // The game's own rules for raw input (what leaving the window means, ...), applied to
    // every frame's input before the frame runs; may be empty.
    std::function<void(const Program&, FrameInput&)> inputRules = {};
    // The keys of its saved progress, each with the type it is read as: a save holding one
    // with another type is not read. The span must outlive every session.
    std::span<const keys::KeyInfo> saveKeys = {};
    // The scene loaded at start.
    int firstScene = 0;
    // What a replay or a scenario prints of the game's own state when it ends, after the
    // scene, frame and time: lines ending in '\n' ("score 12\nhearts 3\n"); may be empty.
    std::function<std::string(const Program&)> describeEnd = {};
};

}  // namespace wr
