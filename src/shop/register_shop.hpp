#pragma once
// Registers the components of the shops: the heart shop, the character shop with its hub and
// money label, and the character shop's preview.

namespace wr {

class ComponentRegistry;

void registerShopComponents(ComponentRegistry& registry);

}  // namespace wr
