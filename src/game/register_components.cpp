#include "game/register_components.hpp"

#include "menus/register_menus.hpp"
#include "run/register_run.hpp"

namespace wr {

void registerGameComponents(ComponentRegistry& registry) {
    registerRunComponents(registry);
    registerMenuComponents(registry);
}

}  // namespace wr
