#include "obstacles/register_obstacles.hpp"

#include "obstacles/panggilterowongan.hpp"
#include "obstacles/spawnlaba.hpp"
#include "obstacles/spawnrandom.hpp"
#include "obstacles/spawntanah.hpp"
#include "obstacles/spawntanahbenar.hpp"
#include "obstacles/terowonganCall.hpp"
#include "obstacles/transisi.hpp"
#include "obstacles/transisi2.hpp"
#include "platform/registry.hpp"
#include "platform/type_builder.hpp"

namespace wr {

void registerObstacleComponents(ComponentRegistry& registry) {
    // Timed spawners
    registry.add<spawnlaba>();
    registry.add<spawntanah>();
    registry.add<spawnrandom>();
    registry.add<spawntanahbenar>();
    registry.add<terowonganCall>();
    registry.add<panggilterowongan>();
    registry.add<transisi>();
    registry.add<transisi2>();
}

}  // namespace wr
