/*
 * Adds each shop component class to the registry it is handed, grouped by the shop that uses it. A
 * new shop component needs its header included above and its own add line below.
 */
#include "shop/register_shop.hpp"

#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "shop/HeartSlots.hpp"
#include "shop/RefusalNote.hpp"
#include "shop/ShortOfFish.hpp"
#include "shop/aktifnonaktifshop.hpp"
#include "shop/animasikucingshop.hpp"
#include "shop/dibelishop.hpp"
#include "shop/hancurtengkorakshop.hpp"
#include "shop/prashop.hpp"
#include "shop/shopheart.hpp"
#include "shop/uangshop.hpp"

namespace wr {

void registerShopComponents(ComponentRegistry& registry) {
    // heart shop
    registry.add<shopheart>();
    registry.add<HeartSlots>();
    // Listed with the heart shop, though ShortOfFish in the character shop relies on a RefusalNote
    // too.
    registry.add<RefusalNote>();
    // character shop, shop hub, money label
    registry.add<dibelishop>();
    registry.add<aktifnonaktifshop>();
    registry.add<prashop>();
    registry.add<uangshop>();
    registry.add<ShortOfFish>();
    // preview
    registry.add<animasikucingshop>();
    registry.add<hancurtengkorakshop>();
}

}  // namespace wr
