#include "menus/register_menus.hpp"

#include "menus/MasukGame.hpp"
#include "menus/QuitButton.hpp"
#include "menus/SceneButton.hpp"
#include "menus/SettingsButtons.hpp"
#include "menus/TEST.hpp"
#include "menus/buatngetest.hpp"
#include "menus/showcase.hpp"
#include "menus/tutorial.hpp"
#include "platform/registry.hpp"
#include "platform/type_builder.hpp"

namespace wr {

void registerMenuComponents(ComponentRegistry& registry) {
    registry.add<buatngetest>();
    registry.add<showcase>();
    registry.add<MasukGame>();
    registry.add<TEST>();
    registry.add<tutorial>();
    // ours: the main menu's settings and its way out
    registry.add<SettingsButtons>();
    registry.add<QuitButton>();
    registry.add<SceneButton>();
}

}  // namespace wr
