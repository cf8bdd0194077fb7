#pragma once
// The main menu's settings panel: shown over the menu by its Settings button and closed by its
// back button or Escape (Escape first closes the start-over question when that is open). It
// sets the music's and the effects' volumes in steps of ten percent, turns vibration on a hit
// and high contrast on and off (each switch shows the state it is in, whoever changed it),
// opens the menu's keys panel where the scene has one ("KeysPanel"; without one the Keys
// button is hidden), and starts the game over after a second question, the old progress kept
// aside by the front end. While the panel shows, the menu's buttons under it take no keys.
// The settings are the player's, kept beside the save by the front end; this only sets them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"

namespace wr {

class SettingsPanel : public Component {
public:
    Object panel;               // the panel, hidden until opened
    Object confirm;             // the start-over question on it, hidden until asked
    Object music;               // the label that shows the music's volume
    Object effects;             // the label that shows the effects' volume
    Object vibration;           // the vibration switch, its picture showing the state
    Object contrast;            // the high-contrast switch
    Object keys;                // the Keys button, with its caption as a child
    std::vector<Object> under;  // the menu's buttons that must not answer keys meanwhile
    std::string vibrationOn, vibrationOff, contrastOn, contrastOff;  // the switches' pictures

    static constexpr std::string_view typeName = "SettingsPanel";
    static constexpr std::string_view keysPanelName = "KeysPanel";
    static void describe(TypeBuilder<SettingsPanel>& type);

    void start() override;
    void tick() override;

    void open();
    void close();
    void musicDown();
    void musicUp();
    void effectsDown();
    void effectsUp();
    void toggleVibration();
    void toggleContrast();
    void openKeys();
    void askStartOver();
    void cancelStartOver();
    void startOver();

    // Ten percent lower or higher, on the tens (a volume edited by hand to 55 goes to 50 or 60).
    static int stepDown(int percent);
    static int stepUp(int percent);

private:
    void show();
    void letUnder(bool answer);
};

}  // namespace wr
