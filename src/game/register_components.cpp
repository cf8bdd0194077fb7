#include "game/register_components.hpp"

#include "menus/register_menus.hpp"
#include "obstacles/register_obstacles.hpp"
#include "run/register_run.hpp"

namespace wr {

void registerGameComponents(ComponentRegistry& registry) {
    registerRunComponents(registry);
    registerMenuComponents(registry);
    registerObstacleComponents(registry);
}

}  // namespace wr
