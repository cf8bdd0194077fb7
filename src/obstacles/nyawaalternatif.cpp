/*
 * Limits its object's life to waktuhancur seconds of delay, counted from the start step by one
 * task that destroys it.
 */
#include "obstacles/nyawaalternatif.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void nyawaalternatif::describe(TypeBuilder<nyawaalternatif>& type) {
    type.field("waktuhancur", &nyawaalternatif::waktuhancur);
}

void nyawaalternatif::start() { startTask<&nyawaalternatif::hancur>(waktuhancur); }

void nyawaalternatif::hancur() { game().destroy(object()); }

}  // namespace wr
