#include "game/register_components.hpp"

#include "platform/registry.hpp"

namespace wr {

void registerGameComponents(ComponentRegistry& registry) {
    // The game's components join here, one line each, as they are built.
    (void)registry;
}

}  // namespace wr
