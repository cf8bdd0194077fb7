#pragma once
// Whisker Run as the engine and its front ends see it: its components and class-level fields
// (registered into `registry` by registerGameComponents), its input rules, its save keys, its
// first scene and what a replay prints of it at the end.

#include "engine/runtime/game_definition.hpp"

namespace wr {

class ComponentRegistry;

// `registry` must hold the game's components (registerGameComponents) and outlive the result.
GameDefinition gameDefinition(const ComponentRegistry& registry);

}  // namespace wr
