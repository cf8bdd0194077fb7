/*
 * Runs the wait for a new key as a small state machine around waiting_, which holds the action
 * being rebound. Choosing an action starts the bindings listening, and tick collects the key heard
 * and tries to bind it. Tick also follows the panel's visibility, so hiding it by any route ends
 * the wait and frees the covered buttons.
 */
#include "menus/KeysPanel.hpp"

#include "engine/runtime/type_builder.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

void KeysPanel::describe(TypeBuilder<KeysPanel>& type) {
    type.field("panel", &KeysPanel::panel)
        .field("keyTexts", &KeysPanel::keyTexts)
        .field("message", &KeysPanel::message)
        .field("covered", &KeysPanel::covered)
        .field("waitingText", &KeysPanel::waitingText)
        .action("open", &KeysPanel::open)
        .action("close", &KeysPanel::close)
        .action("chooseJump", &KeysPanel::chooseJump)
        .action("chooseSlide", &KeysPanel::chooseSlide)
        .action("chooseSkill", &KeysPanel::chooseSkill)
        .action("choosePause", &KeysPanel::choosePause)
        .action("restoreDefaults", &KeysPanel::restoreDefaults)
        .check([](const KeysPanel& c, const ObjectShape&) -> std::string {
            return c.keyTexts.size() == kKeyActionCount
                       ? ""
                       : "field \"keyTexts\": expected four labels, for jump, slide, skill and pause";
        });
}

void KeysPanel::open() {
    panel.show();
    message.setText("");
    setCovered(true);
    show();
}

void KeysPanel::close() {
    stopWaiting();
    setCovered(false);
    panel.hide();
}

void KeysPanel::setCovered(bool coveredNow) {
    // Acts only on a change, so the call in every tick does not keep overwriting interactable on
    // the covered buttons.
    if (coveredNow == covering_) return;
    covering_ = coveredNow;
    for (const Object& b : covered) {
        if (UiButton* button = b.button()) button->interactable = !coveredNow;
    }
}

void KeysPanel::choose(KeyAction action) {
    waiting_ = action;
    message.setText("");
    game().keyBindings().listen(true);
    show();
}

void KeysPanel::stopWaiting() {
    // Listening is switched off only if this panel has a wait of its own, since tick comes here on
    // every frame the panel is hidden.
    if (waiting_) game().keyBindings().listen(false);
    waiting_.reset();
}

void KeysPanel::restoreDefaults() {
    stopWaiting();
    game().keyBindings().restoreDefaults();
    message.setText("");
    show();
}

void KeysPanel::tick() {
    const bool open = panel.active();
    setCovered(open);
    if (!open) {
        stopWaiting();
        return;
    }
    KeyBindings& keys = game().keyBindings();
    if (waiting_) {
        if (const std::optional<Key> heard = keys.takeHeard()) {
            // Copied first because stopWaiting empties waiting_.
            const KeyAction action = *waiting_;
            stopWaiting();
            // Escape gives up; any other key is tried.
            if (*heard != Key::Escape) message.setText(keys.bind(action, *heard).message);
        } else if (!keys.listening()) {
            waiting_.reset();  // something else ended the wait
        }
    }
    show();
}

void KeysPanel::show() {
    const KeyBindings& keys = game().keyBindings();
    // The index doubles as the KeyAction value, so keyTexts must follow the enum's order.
    for (std::size_t i = 0; i < keyTexts.size() && i < kKeyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        // An empty waiting_ equals no action, so without a wait each label shows its key.
        keyTexts[i].setText(waiting_ == action ? std::string_view{waitingText} : keyCapText(keys.key(action)));
    }
}

}  // namespace wr
