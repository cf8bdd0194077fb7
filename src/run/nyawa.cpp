#include "run/nyawa.hpp"

#include <cstddef>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void nyawa::describe(TypeBuilder<nyawa>& type) {
    type.field("hearts", &nyawa::hearts)
        .field("fullHeart", &nyawa::fullHeart)
        .field("emptyHeart", &nyawa::emptyHeart)
        .field("darahberkurang", &nyawa::darahberkurang)
        .state("bertahan", &nyawa::bertahan)
        .state("sedangmeluncur", &nyawa::sedangmeluncur)
        .action("Imun", &nyawa::Imun);
}

std::int32_t nyawa::ownedSlots() const { return game().store().get(keys::nyawakucing, 0); }

void nyawa::start() {
    auto& n = shared(game()).nyawa;
    n.health = 5;
    n.numofHearts = ownedSlots();
    // Writes the value back, so an absent key is stored as 0.
    game().store().set(keys::nyawakucing, n.numofHearts);
}

void nyawa::tick() {
    auto& health = shared(game()).nyawa.health;
    if (health > ownedSlots()) health = ownedSlots();  // only ever lowers

    const std::int32_t slots = ownedSlots();
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        const Object icon = hearts[i];
        const auto j = static_cast<std::int32_t>(i);
        if (UiImage* image = icon.image()) image->picture = j < health ? fullHeart : emptyHeart;
        icon.setImageEnabled(j < slots);
    }

    // Every press starts its own protection; the first to run out clears it.
    if (game().keyPressed(Key::Down) || game().keyPressed(Key::S)) {
        sedangmeluncur = true;
        startTask<&nyawa::JedaMeluncur>(2.0f);
    }
}

void nyawa::contactBegin(const Contact& c) {
    auto& health = shared(game()).nyawa.health;
    if (c.tag == tags::musuh && !bertahan) health -= darahberkurang;
    if (c.tag == tags::musuh2 && !bertahan) health -= 2 * darahberkurang;
    if (c.tag == tags::kertas && !bertahan && !sedangmeluncur) health -= 3 * darahberkurang;
    // Not capped here: the next tick's clamp takes it back to the owned slots.
    if (c.tag == tags::heal) health += darahberkurang;
}

void nyawa::Imun() {
    bertahan = true;
    startTask<&nyawa::JedaBertahan>(2.1f);
}

void nyawa::JedaMeluncur() { sedangmeluncur = false; }

void nyawa::JedaBertahan() { bertahan = false; }

}  // namespace wr
