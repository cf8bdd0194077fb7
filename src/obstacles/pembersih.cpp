#include "obstacles/pembersih.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/tags.hpp"

namespace wr {

void pembersih::describe(TypeBuilder<pembersih>&) {}

void pembersih::contactBegin(const Contact& c) {
    // Both requests stand; the runtime keeps the earlier removal.
    if (c.tag == tags::box) game().destroy(object());
    if (c.tag == tags::Player) game().destroy(object(), 1.0f);
}

}  // namespace wr
