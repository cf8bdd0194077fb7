/*
 * Splits a delayed removal in two: the task only raises a flag, and the tick that finds it raised
 * destroys the object.
 */
#include "obstacles/hancurkecoa.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void hancurkecoa::describe(TypeBuilder<hancurkecoa>& type) {
    type.field("panggilawal", &hancurkecoa::panggilawal).state("panggil", &hancurkecoa::panggil);
}

void hancurkecoa::start() { panggil = false; }

void hancurkecoa::tick() {
    // Repeated tasks do no harm, since each only sets the same flag to true.
    startIdempotentTask<&hancurkecoa::BolehPanggil>(panggilawal);
    if (panggil) game().destroy(object());
}

void hancurkecoa::BolehPanggil() { panggil = true; }

}  // namespace wr
