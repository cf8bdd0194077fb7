#include "game/register_components.hpp"

#include "menus/showcase.hpp"
#include "platform/registry.hpp"

namespace wr {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<showcase>("showcase")
        .field("clickSound", &showcase::clickSound)
        .field("meter", &showcase::meter)
        .field("counter", &showcase::counter)
        .field("sweep", &showcase::sweep)
        .field("step", &showcase::step)
        .field("sweepSeconds", &showcase::sweepSeconds)
        .state("clicks", &showcase::clicks)
        .action("Click", &showcase::Click);
}

}  // namespace wr
