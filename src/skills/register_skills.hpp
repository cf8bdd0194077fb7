#pragma once
// Registers the components of the skills: the skill bar with its locks, cooldown overlays and
// tutorial switch, the countdown labels, and the objects that the skills put into the world.

namespace wr {

class ComponentRegistry;

void registerSkillComponents(ComponentRegistry& registry);

}  // namespace wr
