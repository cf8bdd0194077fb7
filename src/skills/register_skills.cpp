/*
 * Adds the six skill component types to the given registry. A new skill component needs its
 * include and its own line here, as nothing else in this function finds types by itself.
 */
#include "skills/register_skills.hpp"

#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "skills/aktifnonaktif.hpp"
#include "skills/efekskillmonsterair.hpp"
#include "skills/hancurpelindung.hpp"
#include "skills/hancurskeleton.hpp"
#include "skills/manashield.hpp"
#include "skills/waktucd.hpp"

namespace wr {

void registerSkillComponents(ComponentRegistry& registry) {
    registry.add<aktifnonaktif>();
    registry.add<waktucd>();
    registry.add<hancurpelindung>();
    registry.add<hancurskeleton>();
    registry.add<manashield>();
    registry.add<efekskillmonsterair>();
}

}  // namespace wr
