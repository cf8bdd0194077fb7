#pragma once
// Ends the game from the main menu, where the platform lets a game end itself (a desktop
// window); elsewhere (a browser page) the button is hidden.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class QuitButton : public Component {
public:
    static constexpr std::string_view typeName = "QuitButton";
    static void describe(TypeBuilder<QuitButton>& type);

    void start() override;

    void quit();
};

}  // namespace wr
