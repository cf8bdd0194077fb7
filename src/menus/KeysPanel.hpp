#pragma once
// The Keys panel of the main menu: the player gives jumping, sliding, the skill and pausing
// keys of their own. Pressing an action's button waits for a key ("press a key"); the next key
// pressed becomes the action's, unless another action has it or the menus keep it, which the
// panel says in a line ("Space is already jump"); Escape while waiting gives up. Defaults puts
// every key back. The keys are the player's settings (key_bindings.hpp), kept by the front end.
//
// The component sits on an object that is always shown and watches the panel, however it was
// opened (its own `open`, or a button of another menu that shows it). While the panel is open
// the buttons of the screen below that keys press (Play) are kept from acting, so that Return
// or Space on the panel never starts a run; once it is hidden, a wait for a key ends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/key_bindings.hpp"

namespace wr {

class KeysPanel : public Component {
public:
    Object panel;                             // the panel, hidden at first
    std::vector<Object> keyTexts;             // the four actions' button labels: jump, slide, skill, pause
    Object message;                           // the line that says why a key was refused
    std::vector<Object> covered;              // buttons below that keys would press while the panel is open
    std::string waitingText = "press a key";  // on the action's button while it waits

    static constexpr std::string_view typeName = "KeysPanel";
    static void describe(TypeBuilder<KeysPanel>& type);

    void tick() override;
    void destroyed() override { stopWaiting(); }

    void open();
    void close();
    void chooseJump() { choose(KeyAction::Jump); }
    void chooseSlide() { choose(KeyAction::Slide); }
    void chooseSkill() { choose(KeyAction::Skill); }
    void choosePause() { choose(KeyAction::Pause); }
    void restoreDefaults();

private:
    void choose(KeyAction action);
    void stopWaiting();
    void show();
    void setCovered(bool coveredNow);

    std::optional<KeyAction> waiting_;
    bool covering_ = false;
};

}  // namespace wr
