/*
 * Spawns the template at an offset from where the object is at the call, with the depth fixed at
 * -5.
 */
#include "skills/manashield.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void manashield::describe(TypeBuilder<manashield>& type) {
    type.field("manashieldto", &manashield::manashieldto).action("pelindung", &manashield::pelindung);
}

void manashield::pelindung() {
    const Vec3 p = object().position();
    game().spawn(manashieldto, {p.x + 20.1f, p.y, -5.0f});
}

}  // namespace wr
