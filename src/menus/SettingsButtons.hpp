#pragma once
// The main menu's two settings: sound on or off, and the camera shake on or off (less motion
// for players who get motion sick). Each button shows the state it is in. The settings are the
// player's, kept beside the save by the front end; this only flips them.

#include <string>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class SettingsButtons : public Component {
public:
    Object sound;                                        // the sound button, its picture showing the state
    Object motion;                                       // the camera-shake button
    std::string soundOn, soundOff, motionOn, motionOff;  // their pictures

    static constexpr std::string_view typeName = "SettingsButtons";
    static void describe(TypeBuilder<SettingsButtons>& type);

    void start() override;
    void tick() override;

    void toggleSound();
    void toggleMotion();
};

}  // namespace wr
