#include "run/lompat.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void lompat::describe(TypeBuilder<lompat>& type) {
    type.state("targetPos", &lompat::targetPos).field("kecepatan", &lompat::kecepatan);
}

void lompat::tick() {
    const Vec3 p = object().position();
    const Vec2 now = stepTowards({p.x, p.y}, targetPos, kecepatan * game().frameTime());
    object().setPosition({now.x, now.y, 0.0f});
    // At most 1.8 units ahead, at the height just reached.
    targetPos = {now.x + 1.8f, now.y};
}

}  // namespace wr
