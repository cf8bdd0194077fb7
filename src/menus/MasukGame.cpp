#include "menus/MasukGame.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void MasukGame::describe(TypeBuilder<MasukGame>& type) {
    type.field("karakter1", &MasukGame::karakter1)
        .field("karakter2", &MasukGame::karakter2)
        .field("karakter3", &MasukGame::karakter3)
        .field("buattau", &MasukGame::buattau);
}

void MasukGame::start() {
    const bool kirim = shared(game()).buatngetest.kirim;
    const bool kirim2 = shared(game()).buatngetest.kirim2;
    // kirim alone is character 1, neither is character 2, kirim2 is character 3 whatever
    // kirim holds.
    const int chosen = (kirim && !kirim2) ? 1 : (!kirim2 ? 2 : 3);
    karakter1.setActive(chosen == 1);
    karakter2.setActive(chosen == 2);
    karakter3.setActive(chosen == 3);
}

}  // namespace wr
