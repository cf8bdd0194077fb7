// The Keys panel on the real main menu, and the key caps of the real run: an action's button
// waits for a key and takes it; a key in use is refused with a word; Escape while waiting gives
// up and closes nothing; Defaults gives every key back; the menu's Play is kept from acting
// while the panel is open; the back button and Escape close it. The tutorial's caps and the
// skill's cap show the player's keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/present/menu_focus.hpp"
#include "engine/runtime/key_bindings.hpp"
#include "engine/runtime/ui.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

class KeysPanelTest : public GameScenes {
protected:
    void SetUp() override {
        GameScenes::SetUp();
        startGameScene(scenes::mainMenu, 3, pastFirstRun);
        ASSERT_FALSE(named("KeysPanel").active()) << "hidden at first";
        named("KeysPanel").show();  // as the settings' Keys button does
        frame();
    }

    void frame(FrameInput in = {}) { program->frame(in); }
    void click(const std::string& button) {
        FrameInput in;
        in.clicks.push_back(named(button));
        frame(in);
    }
    // A key as the front end hands it over while the panel waits for one.
    void hear(Key k) {
        ASSERT_TRUE(program->keyBindings.listening());
        program->keyBindings.hear(k);
        frame();
    }
    std::string text(const std::string& name) const { return named(name).label()->text; }
    KeyBindings& keys() { return program->keyBindings; }
};

TEST_F(KeysPanelTest, AnActionTakesTheNextKeyAndAKeyInUseIsRefused) {
    EXPECT_EQ(text("KeysJumpKey"), "Space");
    EXPECT_EQ(text("KeysSlideKey"), "\xE2\x86\x93");
    EXPECT_EQ(text("KeysPauseKey"), "Esc");
    EXPECT_FALSE(named("PlayButton").button()->interactable) << "Return and Space cannot start a run";

    click("KeysJumpButton");
    EXPECT_EQ(text("KeysJumpKey"), "press a key");
    hear(Key::J);
    EXPECT_FALSE(keys().listening());
    EXPECT_EQ(keys().key(KeyAction::Jump), Key::J);
    EXPECT_EQ(text("KeysJumpKey"), "J");
    EXPECT_EQ(text("KeysMessage"), "");

    click("KeysSlideButton");
    hear(Key::J);
    EXPECT_EQ(text("KeysMessage"), "J is already jump");
    EXPECT_EQ(keys().key(KeyAction::Slide), Key::Down) << "refused";
    EXPECT_EQ(text("KeysSlideKey"), "\xE2\x86\x93");

    click("KeysSkillButton");
    EXPECT_EQ(text("KeysMessage"), "") << "a new choice clears the old word";
    hear(Key::Escape);
    EXPECT_EQ(keys().key(KeyAction::Skill), Key::X) << "Escape gives up";
    EXPECT_TRUE(named("KeysPanel").active()) << "and closes nothing";
    EXPECT_EQ(text("KeysSkillKey"), "X");

    click("KeysDefaults");
    EXPECT_TRUE(keys().isDefault());
    EXPECT_EQ(text("KeysJumpKey"), "Space");
}

TEST_F(KeysPanelTest, TheBackButtonOrEscapeClosesIt) {
    click("KeysPauseButton");
    click("KeysBack");
    EXPECT_FALSE(named("KeysPanel").active());
    EXPECT_FALSE(keys().listening()) << "closing ends the wait";
    frame();
    EXPECT_TRUE(named("PlayButton").button()->interactable);

    named("KeysPanel").show();
    frame();
    FrameInput escape;
    escape.keys.press(Key::Escape);
    frame(escape);
    EXPECT_FALSE(named("KeysPanel").active());
    EXPECT_EQ(program->sceneIndex(), scenes::mainMenu);
}

TEST_F(KeysPanelTest, EveryButtonIsReachableByTheFocusRing) {
    const std::vector<Object> focusable = focusableButtons(*program);
    for (const char* name :
         {"KeysJumpButton", "KeysSlideButton", "KeysSkillButton", "KeysPauseButton", "KeysDefaults", "KeysBack"}) {
        EXPECT_NE(std::find(focusable.begin(), focusable.end(), named(name)), focusable.end()) << name;
    }
    EXPECT_EQ(std::find(focusable.begin(), focusable.end(), named("PlayButton")), focusable.end())
        << "the menu under the panel is out of reach";
}

class KeyCapsTest : public GameScenes {};

TEST_F(KeyCapsTest, TheTutorialsCapsAndTheSkillsCapShowThePlayersKeys) {
    struct Case {
        const char* name;
        const char* bindings;
        const char* jump;
        const char* up;  // the second cap's text, "" when it is left out
        const char* slide;
        const char* s;
        const char* skill;
        const char* pause;
    };
    const Case cases[] = {
        {"defaults", "", "Space", "\xE2\x86\x91", "\xE2\x86\x93", "S", "X", "Esc"},
        {"all changed", "jump=J slide=Space skill=Up pause=P", "J", "", "Space", "", "\xE2\x86\x91", "P"},
        {"skill on S", "skill=S", "Space", "\xE2\x86\x91", "\xE2\x86\x93", "", "S", "Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGameScene(scenes::run, 5, [&](Program& p) {
            pastFirstRun(p);
            p.store().set(keys::nonaktiftutorial, 2);  // the tutorial is open
            std::ostringstream err;
            p.keyBindings = KeyBindings::fromText(c.bindings, err);
        });
        const auto cap = [&](const char* label) {
            const Object o = named(label);
            return o.parent().image()->enabled ? o.label()->text : std::string("(left out) ") + o.label()->text;
        };
        const auto second = [&](const char* label, const char* want) {
            if (*want) {
                EXPECT_EQ(cap(label), want);
            } else {
                EXPECT_FALSE(named(label).parent().image()->enabled) << label;
            }
        };
        // With its second key the action's cap is the pair's left one, alone the middle one.
        const auto pair = [&](int column, const char* key, const char* secondKey) {
            const std::string at = "TutorialColumn" + std::to_string(column);
            const std::string shown = *secondKey ? at + "Key1Text" : at + "KeyAloneText";
            const std::string left = *secondKey ? at + "KeyAloneText" : at + "Key1Text";
            EXPECT_EQ(cap(shown.c_str()), key);
            EXPECT_FALSE(named(left).parent().image()->enabled) << left;
            second((at + "Key2Text").c_str(), secondKey);
        };
        pair(1, c.jump, c.up);
        pair(2, c.slide, c.s);
        EXPECT_EQ(cap("TutorialColumn3Key1Text"), c.skill);
        EXPECT_EQ(cap("TutorialColumn4Key1Text"), c.pause);
        EXPECT_EQ(named("SkillKeyHintText").label()->text, c.skill);
    }
}

}  // namespace
}  // namespace wr::testing
