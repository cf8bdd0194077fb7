#include "menus/BestScore.hpp"
#include "menus/register_menus.hpp"

#include "menus/KeyCap.hpp"
#include "menus/KeysPanel.hpp"
#include "menus/MasukGame.hpp"
#include "menus/QuitButton.hpp"
#include "menus/SceneButton.hpp"
#include "menus/SettingsButtons.hpp"
#include "menus/SettingsPanel.hpp"
#include "menus/SkipStory.hpp"
#include "menus/TEST.hpp"
#include "menus/aktifnonaktifstory.hpp"
#include "menus/buatngetest.hpp"
#include "menus/gantikarakter.hpp"
#include "menus/gantiscene.hpp"
#include "menus/info.hpp"
#include "menus/scenebuathati2awal.hpp"
#include "menus/tombolbalik.hpp"
#include "menus/tombolhelphim.hpp"
#include "menus/tutorial.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void registerMenuComponents(ComponentRegistry& registry) {
    registry.add<BestScore>();
    registry.add<buatngetest>();
    registry.add<MasukGame>();
    registry.add<TEST>();
    registry.add<tutorial>();
    registry.add<tombolbalik>();
    registry.add<tombolhelphim>();
    registry.add<info>();
    registry.add<scenebuathati2awal>();
    registry.add<gantiscene>();
    registry.add<gantikarakter>();
    registry.add<aktifnonaktifstory>();
    // ours: the main menu's settings and its way out
    registry.add<SettingsButtons>();
    registry.add<SettingsPanel>();
    registry.add<QuitButton>();
    registry.add<SceneButton>();
    // ours: a way past the welcome and the story
    registry.add<SkipStory>();
    // ours: the player's own keys, on the Keys panel and the key caps
    registry.add<KeysPanel>();
    registry.add<KeyCap>();
    registry.add<SecondKeyCap>();
}

}  // namespace wr
