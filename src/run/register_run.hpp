#pragma once
// Registers the components of the run: the hero, hearts, score and game over, fish bones
// and pause.

namespace wr {

class ComponentRegistry;

void registerRunComponents(ComponentRegistry& registry);

}  // namespace wr
