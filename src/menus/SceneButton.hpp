#pragma once
// A way to a scene that the game's own navigation does not offer (the main menu's Play, which
// leads to choosing a cat): requests `scene`, then sets the time scale to 1, as the menus do.

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class SceneButton : public Component {
public:
    std::int32_t scene = 0;

    static constexpr std::string_view typeName = "SceneButton";
    static void describe(TypeBuilder<SceneButton>& type);

    void open();
};

}  // namespace wr
