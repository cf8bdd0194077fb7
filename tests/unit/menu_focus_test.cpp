// The gamepad's focus on the real screens: where each d-pad move lands on the main menu,
// which buttons it may rest on (shown, interactable, not covered), that the run's controls
// turn it off, and that it shows only once moved and comes back where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/present/draw_list.hpp"
#include "engine/present/menu_focus.hpp"
#include "engine/runtime/program.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"

namespace wr {
namespace {

class MenuFocusOnRealScreens : public testing::GameScenes {
protected:
    // Scene `index` with a store past the first run, so that the main menu stays.
    void open(int index) { startGameScene(index, 5, pastFirstRun); }

    std::string nameOf(const Object& o) const { return o ? o.name() : std::string("(none)"); }

    std::vector<std::string> focusableNames() const {
        std::vector<std::string> out;
        for (const Object& o : focusableButtons(*program)) out.push_back(o.name());
        return out;
    }
};

constexpr FocusMove U = FocusMove::Up, D = FocusMove::Down, L = FocusMove::Left, R = FocusMove::Right;

TEST_F(MenuFocusOnRealScreens, DpadMovesWalkTheMainMenuToTheNearestButtonEachWay) {
    open(scenes::mainMenu);
    MenuFocus focus;
    EXPECT_FALSE(focus.current(*program)) << "no focus before the first move";
    struct Step {
        FocusMove move;
        const char* lands;
    };
    // The first move only shows the focus, on Play (the button Return presses); a move with
    // nothing that way leaves it in place; with nothing within 45 degrees, the nearest button
    // that way at all is taken (Left from Story, up to Quit).
    const Step walk[] = {
        {D, "PlayButton"},     {D, "ShopButton"},     {R, "HeartsButton"}, {R, "InfoButton"},  {U, "SettingsButton"},
        {R, "SettingsButton"}, {U, "SettingsButton"}, {L, "PlayButton"},   {L, "StoryButton"}, {L, "QuitButton"},
        {U, "QuitButton"},     {R, "PlayButton"},     {D, "ShopButton"},   {D, "ShopButton"},  {L, "StoryButton"},
        {R, "ShopButton"},     {U, "PlayButton"},
    };
    int n = 0;
    for (const Step& s : walk) {
        focus.move(s.move, *program);
        EXPECT_EQ(nameOf(focus.current(*program)), s.lands) << "step " << n;
        ++n;
    }
}

// Every button of every menu screen can be reached from where the focus starts.
TEST_F(MenuFocusOnRealScreens, EveryButtonOfEachMenuCanBeReached) {
    for (const int scene : {scenes::mainMenu, 2, 4, 5, 6, 8}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        open(scene);
        ASSERT_FALSE(playedWithKeys(*program));
        const std::vector<std::string> all = focusableNames();
        ASSERT_FALSE(all.empty());
        std::vector<std::vector<FocusMove>> paths{{}};
        std::vector<std::string> reached;
        for (std::size_t p = 0; p < paths.size(); ++p) {
            MenuFocus f;
            f.move(U, *program);
            for (FocusMove m : paths[p]) f.move(m, *program);
            const std::string at = nameOf(f.current(*program));
            if (std::find(reached.begin(), reached.end(), at) != reached.end()) continue;
            reached.push_back(at);
            for (FocusMove m : {U, D, L, R}) {
                paths.push_back(paths[p]);
                paths.back().push_back(m);
            }
        }
        std::sort(reached.begin(), reached.end());
        std::vector<std::string> expected = all;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reached, expected);
    }
}

// The run is played with keys while its controls show: no focus there. Its pause panel and
// its game-over menu are walked like any menu, over the buttons a click could reach.
TEST_F(MenuFocusOnRealScreens, TheRunHasNoFocusButItsPanelsDo) {
    open(scenes::run);
    EXPECT_TRUE(playedWithKeys(*program));
    MenuFocus focus;
    focus.move(D, *program);
    EXPECT_FALSE(focus.current(*program));

    FrameInput pause;
    pause.keys.press(Key::Escape);
    program->frame(pause);
    program->frame({});
    ASSERT_FALSE(playedWithKeys(*program));
    const std::vector<std::string> panel = focusableNames();
    for (const char* name : {"PausePanelResume", "PausePanelAgain", "PausePanelCats", "PausePanelMenu"}) {
        EXPECT_NE(std::find(panel.begin(), panel.end(), name), panel.end()) << name;
    }
    for (const char* name : {"JumpButton", "SlideButton", "GameOverMenuAgain"}) {
        EXPECT_EQ(std::find(panel.begin(), panel.end(), name), panel.end()) << name;
    }
    focus.move(D, *program);
    EXPECT_TRUE(focus.current(*program));

    // Resumed: the controls are back and the focus goes out of sight.
    program->frame(pause);
    program->frame({});
    EXPECT_TRUE(playedWithKeys(*program));
    EXPECT_FALSE(focus.current(*program));
}

TEST_F(MenuFocusOnRealScreens, HiddenFocusComesBackWhereItWasAndIsDrawnAsTheLastItem) {
    open(scenes::mainMenu);
    MenuFocus focus;
    focus.move(D, *program);
    focus.move(D, *program);
    ASSERT_EQ(nameOf(focus.current(*program)), "ShopButton");

    DrawList list;
    buildDrawList(*program, {}, list, focus.current(*program));
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.back().kind, DrawItem::Kind::Focus);
    EXPECT_EQ(list.items.back().rect, *named("ShopButton").def()->rect);
    EXPECT_EQ(std::count_if(list.items.begin(), list.items.end(),
                            [](const DrawItem& i) { return i.kind == DrawItem::Kind::Focus; }),
              1);

    focus.hide();
    EXPECT_FALSE(focus.current(*program));
    buildDrawList(*program, {}, list, focus.current(*program));
    EXPECT_TRUE(std::none_of(list.items.begin(), list.items.end(),
                             [](const DrawItem& i) { return i.kind == DrawItem::Kind::Focus; }));

    focus.move(R, *program);
    EXPECT_EQ(nameOf(focus.current(*program)), "ShopButton") << "shown again without moving";

    // Its button gone (another screen): the focus lands on the new screen's first choice.
    program->requestScene(5);
    for (int i = 0; i < 3; ++i) program->frame({});
    ASSERT_EQ(program->sceneIndex(), 5);
    const Object now = focus.current(*program);
    ASSERT_TRUE(now);
    const std::vector<Object> hub = focusableButtons(*program);
    EXPECT_NE(std::find(hub.begin(), hub.end(), now), hub.end());
}

}  // namespace
}  // namespace wr
