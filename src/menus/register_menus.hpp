#pragma once
// Registers the components of the menus and the scene flow outside the run.

namespace wr {

class ComponentRegistry;

void registerMenuComponents(ComponentRegistry& registry);

}  // namespace wr
