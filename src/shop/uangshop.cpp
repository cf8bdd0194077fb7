#include "shop/uangshop.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace wr {

void uangshop::describe(TypeBuilder<uangshop>& type) { type.field("duitText", &uangshop::duitText); }

// A fraction left by a run's credit shows as it is ("X 3.3333333") until a shop rounds it.
void uangshop::tick() { duitText.setText("X " + numberText(game().store().get(keys::Uangikan, 0.0f))); }

}  // namespace wr
