#pragma once
// The one place where the game's component types are registered: each subsystem registers
// its own in one function (run/register_run.hpp, menus/register_menus.hpp, ...), called here.

namespace wr {

class ComponentRegistry;

void registerGameComponents(ComponentRegistry& registry);

}  // namespace wr
