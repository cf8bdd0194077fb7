#include "obstacles/register_obstacles.hpp"

#include "obstacles/efekmatimusuh.hpp"
#include "obstacles/hancurkertas.hpp"
#include "obstacles/hancurlaba.hpp"
#include "obstacles/hancurmusuh.hpp"
#include "obstacles/rambuanimator.hpp"
#include "platform/registry.hpp"
#include "platform/type_builder.hpp"

namespace wr {

void registerObstacleComponents(ComponentRegistry& registry) {
    // Reactions of paper, signs and enemies, and the defeat effect
    registry.add<hancurkertas>();
    registry.add<rambuanimator>();
    registry.add<hancurmusuh>();
    registry.add<efekmatimusuh>();
    registry.add<hancurlaba>();
}

}  // namespace wr
