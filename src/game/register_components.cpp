#include "game/register_components.hpp"

#include <string_view>

#include "menus/MasukGame.hpp"
#include "menus/buatngetest.hpp"
#include "menus/showcase.hpp"
#include "platform/registry.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/ScoreMenu.hpp"
#include "run/lompat.hpp"
#include "run/nyawa.hpp"
#include "run/pause.hpp"
#include "run/score.hpp"
#include "run/tekstulangikan.hpp"
#include "run/tulangikan2.hpp"

namespace wr {

namespace {

// Each component lists its own fields, state and actions in `describe`.
template <class C>
void add(ComponentRegistry& registry, std::string_view name) {
    TypeBuilder<C> type = registry.add<C>(name);
    C::describe(type);
}

}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
    add<buatngetest>(registry, "buatngetest");
    add<showcase>(registry, "showcase");
    add<CharacterAnimation>(registry, "CharacterAnimation");
    add<lompat>(registry, "lompat");
    add<nyawa>(registry, "nyawa");
    add<score>(registry, "score");
    add<ScoreMenu>(registry, "ScoreMenu");
    add<tulangikan2>(registry, "tulangikan2");
    add<tekstulangikan>(registry, "tekstulangikan");
    add<pause>(registry, "pause");
    add<MasukGame>(registry, "MasukGame");
}

}  // namespace wr
