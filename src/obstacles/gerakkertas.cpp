/*
 * Pushes through a handle to its own object that the start step fills, so start must come before
 * the first tick.
 */
#include "obstacles/gerakkertas.hpp"

#include <string>

#include "engine/runtime/type_builder.hpp"

namespace wr {

void gerakkertas::describe(TypeBuilder<gerakkertas>& type) {
    type.state("rb", &gerakkertas::rb).field("speed", &gerakkertas::speed);
    // An empty string passes the check; other text says why the object is refused.
    type.check([](const gerakkertas&, const ObjectShape& shape) -> std::string {
        return shape.hasBody ? "" : "needs a physics body on its own object (give the object a \"body\")";
    });
}

void gerakkertas::start() { rb = object(); }

void gerakkertas::tick() { rb.addForce({speed, 0.0f}); }

}  // namespace wr
