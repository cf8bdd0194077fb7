/*
 * Checks the shared health each tick, so an object that appears after health reached 0 goes on its
 * first tick.
 */
#include "obstacles/hancurgetar.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void hancurgetar::describe(TypeBuilder<hancurgetar>&) {}

void hancurgetar::tick() {
    if (shared(game()).nyawa.health <= 0) game().destroy(object());
}

}  // namespace wr
