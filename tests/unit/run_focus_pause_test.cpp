// Leaving the window pauses a run that goes on, as Escape would, and nothing else: the front
// ends only report the focus loss.

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/program.hpp"
#include "run/focus_pause.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {
namespace {

// Starts the real run scene with pauseOnFocusLoss as the program's input hook and feeds it frames
// that report a focus loss. The hook must act on a run in progress and leave a lost run, a menu or
// a pending scene switch alone. Results are read from the time scale and from ispause, which is
// false while the run is paused.
class FocusPause : public testing::GameScenes {
protected:
    void SetUp() override {
        GameScenes::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked before going on.
        if (HasFatalFailure()) return;
        startGameScene(scenes::run, 1, [](Program& p) {
            p.adaptInput = pauseOnFocusLoss;
            p.store().set(keys::nyawakucing, 3);
        });
    }

    void leaveWindow() {
        FrameInput in;
        in.focusLost = true;
        program->frame(in);
    }

    bool paused() const { return !shared(*program).pause.ispause; }
};

TEST_F(FocusPause, LeavingARunThatGoesOnPausesItAndComingBackDoesNotResumeIt) {
    leaveWindow();
    EXPECT_TRUE(paused());
    EXPECT_EQ(program->timeScale(), 0.0f);
    leaveWindow();
    EXPECT_TRUE(paused()) << "leaving a paused run again does not resume it, as a second Escape would";
    program->frame({});
    EXPECT_TRUE(paused());
}

TEST_F(FocusPause, ALostRunOrAMenuIsLeftAsItIs) {
    shared(*program).nyawa.health = 0;
    leaveWindow();
    EXPECT_FALSE(paused()) << "a lost run";

    // Hearts are restored so that the menu, and not the loss, is what the next check depends on.
    shared(*program).nyawa.health = 3;
    program->requestScene(scenes::mainMenu);
    program->frame({});
    const float scale = program->timeScale();
    leaveWindow();
    EXPECT_EQ(program->timeScale(), scale) << "a menu";
}

TEST_F(FocusPause, ARequestedSceneSwitchIsNotPausedOnTheWay) {
    program->requestScene(scenes::mainMenu);
    leaveWindow();
    EXPECT_EQ(program->sceneIndex(), scenes::mainMenu);
    EXPECT_EQ(program->timeScale(), 1.0f);
}

}  // namespace
}  // namespace wr
