#pragma once
// The one place where every component type of the game is registered.

namespace wr {

class ComponentRegistry;

void registerGameComponents(ComponentRegistry& registry);

}  // namespace wr
