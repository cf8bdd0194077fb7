#include "shop/uangshop.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace wr {

void uangshop::describe(TypeBuilder<uangshop>& type) { type.field("duitText", &uangshop::duitText); }

// Whole fish, the nearest whole number (ties to the even one, as every label of the game
// rounds): a run's credit of a third of its bones leaves fractions and float noise in the
// store (8.999999 after runs of 10 and 17 bones), which would show as "X 8.999999" and spill
// out of the plate. The stored value is left as it is.
void uangshop::tick() { shown_.show(duitText, "X ", roundHalfEven(game().store().get(keys::Uangikan, 0.0f))); }

}  // namespace wr
