/*
 * One flag feeds two opposite setActive calls, so exactly one of the pair is switched on; tick
 * only logs and leaves both objects alone.
 */
#include "menus/gantikarakter.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void gantikarakter::describe(TypeBuilder<gantikarakter>& type) {
    type.field("karakter1", &gantikarakter::karakter1).field("karakter2", &gantikarakter::karakter2);
}

void gantikarakter::start() {
    const bool first = shared(game()).pause.gantikarakter;
    karakter1.setActive(first);
    karakter2.setActive(!first);
}

void gantikarakter::tick() { game().log(shared(game()).pause.gantikarakter ? "true" : "false"); }

}  // namespace wr
