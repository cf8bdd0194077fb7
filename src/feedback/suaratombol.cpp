/*
 * Shows the click sound when the suaratomboll action is called, and leaves hiding it to a task 0.1
 * s later.
 */
#include "feedback/suaratombol.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

void suaratombol::describe(TypeBuilder<suaratombol>& type) {
    type.field("tombol", &suaratombol::tombol).action("suaratomboll", &suaratombol::suaratomboll);
}

void suaratombol::suaratomboll() {
    tombol.show();
    startTask<&suaratombol::BolehPanggil>(0.1f);
}

void suaratombol::BolehPanggil() { tombol.hide(); }

}  // namespace wr
