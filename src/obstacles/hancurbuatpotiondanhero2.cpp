/*
 * Polls the shared health on every tick and destroys its object at 0 or less, so a drop below zero
 * counts too.
 */
#include "obstacles/hancurbuatpotiondanhero2.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void hancurbuatpotiondanhero2::describe(TypeBuilder<hancurbuatpotiondanhero2>&) {}

void hancurbuatpotiondanhero2::tick() {
    if (shared(game()).nyawa.health <= 0) game().destroy(object());
}

}  // namespace wr
