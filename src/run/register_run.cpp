/*
 * Hands the run's component classes to the given registry by type alone, so a component added to
 * the run needs its include above and its own add call in the function below.
 */
#include "run/register_run.hpp"

#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/ScoreMenu.hpp"
#include "run/lompat.hpp"
#include "run/nyawa.hpp"
#include "run/pause.hpp"
#include "run/score.hpp"
#include "run/tekstulangikan.hpp"
#include "run/tulangikan2.hpp"

namespace wr {

void registerRunComponents(ComponentRegistry& registry) {
    registry.add<CharacterAnimation>();
    registry.add<lompat>();
    registry.add<nyawa>();
    registry.add<score>();
    registry.add<ScoreMenu>();
    registry.add<tulangikan2>();
    registry.add<tekstulangikan>();
    registry.add<pause>();
}

}  // namespace wr
