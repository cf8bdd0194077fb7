#include "skills/register_skills.hpp"

#include "platform/registry.hpp"
#include "platform/type_builder.hpp"

namespace wr {

void registerSkillComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace wr
