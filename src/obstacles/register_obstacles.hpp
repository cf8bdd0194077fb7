#pragma once
// Registers the components of obstacles and spawning: the timed spawners, the hovering
// enemies, the scrolling movers and removers, and the obstacles' reactions.

namespace wr {

class ComponentRegistry;

void registerObstacleComponents(ComponentRegistry& registry);

}  // namespace wr
