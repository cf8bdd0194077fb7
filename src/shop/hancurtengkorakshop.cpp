/*
 * Schedules the destruction of its own object at start and has no fields to describe.
 */
#include "shop/hancurtengkorakshop.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

namespace {
constexpr float kLifetime = 3.0f;
}  // namespace

void hancurtengkorakshop::describe(TypeBuilder<hancurtengkorakshop>&) {}

void hancurtengkorakshop::start() { game().destroy(object(), kLifetime); }

}  // namespace wr
