#include "menus/BestScore.hpp"

#include "engine/runtime/type_builder.hpp"
#include "engine/save/store.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace wr {

void BestScore::describe(TypeBuilder<BestScore>& type) { type.field("label", &BestScore::label); }

// The high score is stored whole; rounding again keeps a hand-edited save's fraction off the
// plate.
void BestScore::tick() { shown_.show(label, "Best ", roundHalfEven(game().store().get(keys::HighScore, 0.0f))); }

}  // namespace wr
