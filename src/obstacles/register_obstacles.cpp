#include "obstacles/register_obstacles.hpp"

#include "platform/registry.hpp"
#include "platform/type_builder.hpp"

namespace wr {

void registerObstacleComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace wr
