/*
 * Redraws the row each frame from the saved slot count, so a purchase shows without any call
 * between the shop and this component.
 */
#include "shop/HeartSlots.hpp"

#include <cstddef>
#include <cstdint>

#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/save/store.hpp"
#include "state/save_keys.hpp"

namespace wr {

void HeartSlots::describe(TypeBuilder<HeartSlots>& type) {
    type.field("hearts", &HeartSlots::hearts).field("picture", &HeartSlots::picture);
}

void HeartSlots::tick() {
    const std::int32_t owned = game().store().get(keys::nyawakucing, 0);
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        const Object icon = hearts[i];
        if (UiImage* image = icon.image()) image->picture = picture;
        // With 3 owned, icons 0, 1 and 2 are lit; with no count saved, none is.
        icon.setImageEnabled(static_cast<std::int32_t>(i) < owned);
    }
}

}  // namespace wr
