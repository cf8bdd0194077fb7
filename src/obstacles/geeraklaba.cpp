#include "obstacles/geeraklaba.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void geeraklaba::describe(TypeBuilder<geeraklaba>& type) { type.inherit<HoveringEnemy>(); }

void geeraklaba::tambahcepat() {
    // The countdown runs as the flies' does, and nothing comes of it.
    expire();
}

}  // namespace wr
