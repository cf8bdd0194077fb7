// Pause and resume, the speed keys, the game-over menu and its scene changes (pause).

#include <string>
#include <vector>

#include "run_scene_fixture.hpp"

namespace wr::testing {
namespace {

// Drives the pause component through keys and named actions and watches the panels, the time scale
// and the shared flags. The run is scene 1, between two empty scenes that serve as targets for the
// menu actions. Note that ispause is inverted: true means the run goes on, false that it is
// paused. Input and calls are queued first and checked after the following frame, while a
// requested scene appears one frame later still.
const std::string kPauseRunScene = R"({"scene": 1, "objects": [
    {"name": "Pause", "components": [{"type": "pause", "pauseMenuUI": "Panel", "keMenuUI": "GameOver",
                                      "loncatskill": "Controls"}]},
    {"name": "Panel", "active": false},
    {"name": "GameOver", "active": false},
    {"name": "Controls"}]})";

class RunPause : public RunSceneFixture {
protected:
    void startRun() {
        prepare({emptyScene(0), kPauseRunScene, emptyScene(2)}, 1);
        // Hearts are given by hand, because this scene has no component that sets them and a run
        // without hearts shows the game-over menu.
        fields().nyawa.health = 5;
        fields().pause.ispause = false;  // left so by an earlier run
        fields().pause.gantikarakter = false;
        frames(1);
    }
    void press(Key k) {
        next.keys.press(k);
        frames(1);
    }
    // Checks the four signs of a pause together: flag, panel, controls and time scale. The flag
    // has the opposite sense to the argument, and the controls are visible just when the panel is
    // not.
    void expectPaused(bool paused) {
        EXPECT_EQ(fields().pause.ispause, !paused);
        EXPECT_EQ(named("Panel").activeSelf(), paused);
        EXPECT_EQ(named("Controls").activeSelf(), !paused);
        EXPECT_EQ(program->timeScale(), paused ? 0.0f : 1.0f);
    }
};

TEST_F(RunPause, StartSetsBothFlags) {
    startRun();
    EXPECT_TRUE(fields().pause.ispause);
    EXPECT_TRUE(fields().pause.gantikarakter);
    expectPaused(false);
}

TEST_F(RunPause, EscapeAndThePauseButtonToggleAndThePanelsSwap) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "tombolpause");
        startRun();
        // Two full rounds, so that a second pause is shown to work like the first.
        for (const bool paused : {true, false, true, false}) {
            if (byKey) {
                next.keys.press(Key::Escape);
            } else {
                call("Pause", "pause", "tombolpause");
            }
            frames(1);
            expectPaused(paused);
        }
    }
    // resume closes the panel from the pause, and stays harmless when not paused.
    startRun();
    press(Key::Escape);
    call("Pause", "pause", "resume");
    frames(1);
    expectPaused(false);
    call("Pause", "pause", "resume");
    frames(1);
    expectPaused(false);
}

TEST_F(RunPause, SpeedKeysSetTheTimeScaleAndTheLastOfTheFrameWins) {
    struct Case {
        std::vector<Key> keys;
        float scale;
    };
    // Without a key the scale stays at 3. With two keys in one frame the later in the order M, N,
    // B decides, so M with N gives 1 and N with B gives 20.
    const Case cases[] = {
        {{}, 3.0f},
        {{Key::M}, 5.0f},
        {{Key::N}, 1.0f},
        {{Key::B}, 20.0f},
        {{Key::M, Key::B}, 20.0f},
        {{Key::M, Key::N}, 1.0f},
        {{Key::N, Key::B}, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        startRun();
        // 3 is a scale that none of the keys sets, so an untouched scale can be told from one that
        // was set.
        program->setTimeScale(3.0f);
        for (const Key k : c.keys) next.keys.press(k);
        frames(1);
        EXPECT_EQ(program->timeScale(), c.scale);
    }
}

TEST_F(RunPause, SpeedKeyDuringThePauseRunsGameTimeBehindThePanel) {
    startRun();
    press(Key::Escape);
    // The speed key changes the time scale alone: the flag and the panel still say paused while
    // game time runs.
    press(Key::M);
    EXPECT_EQ(program->timeScale(), 5.0f);
    EXPECT_FALSE(fields().pause.ispause);
    EXPECT_TRUE(named("Panel").activeSelf());
    const double before = program->time();
    frames(6);
    // Six frames at scale 5 advance game time by 30 frame lengths.
    EXPECT_NEAR(program->time() - before, 6 * 5 * Program::kFrameSeconds, 1e-9);
    // The flag still says paused, so this Escape resumes and does not pause a second time.
    press(Key::Escape);
    expectPaused(false);
}

TEST_F(RunPause, ResumingReturnsToNormalSpeed) {
    for (const Key speed : {Key::M, Key::B}) {
        startRun();
        press(speed);
        press(Key::Escape);
        expectPaused(true);
        // Resuming sets the scale to 1; the 5 or 20 chosen before the pause is not brought back.
        press(Key::Escape);
        expectPaused(false);
    }
}

TEST_F(RunPause, GameOverMenuIsShownInEveryFrameWhileTheRunIsLost) {
    startRun();
    frames(5);
    EXPECT_FALSE(named("GameOver").activeSelf());
    fields().nyawa.health = 0;
    frames(1);
    EXPECT_TRUE(named("GameOver").activeSelf());
    // Hidden by hand to show that the menu is switched on again in each tick of a lost run, and
    // not just once at the loss.
    named("GameOver").hide();
    frames(1);
    EXPECT_TRUE(named("GameOver").activeSelf());

    // Pausing then still opens the panel.
    press(Key::Escape);
    EXPECT_TRUE(named("Panel").activeSelf());
    EXPECT_FALSE(fields().pause.ispause);
}

TEST_F(RunPause, KemenuShowsTheGameOverMenu) {
    startRun();
    // The run still has five hearts here: the action opens the menu without a loss.
    call("Pause", "pause", "kemenu");
    frames(1);
    EXPECT_TRUE(named("GameOver").activeSelf());
}

TEST_F(RunPause, MenuActionsLoadTheirSceneAtNormalSpeedAndLeaveThePauseFlag) {
    struct Case {
        const char* action;
        int scene;
        bool ispauseAfter;  // the new run's start sets it again
    };
    for (const Case c : {Case{"kemenu2", 0, false}, Case{"masuk", 1, true}, Case{"menugantikarakter", 2, false}}) {
        SCOPED_TRACE(c.action);
        startRun();
        // This handle belongs to the old scene. It must be dead afterwards even for "masuk", which
        // loads scene 1 again and so has a new object of the same name.
        const Object before = named("Pause");
        press(Key::Escape);  // from the open pause panel
        call("Pause", "pause", c.action);
        frames(1);
        EXPECT_EQ(program->sceneIndex(), 1) << "the request takes effect after the frame";
        EXPECT_EQ(program->timeScale(), 1.0f);
        EXPECT_FALSE(fields().pause.ispause);
        frames(1);
        EXPECT_EQ(program->sceneIndex(), c.scene);
        EXPECT_FALSE(before.alive());
        EXPECT_EQ(program->timeScale(), 1.0f);
        // Only the reloaded run has a pause component whose start sets the flag; the empty scenes
        // leave it false.
        EXPECT_EQ(fields().pause.ispause, c.ispauseAfter);
    }
}

TEST_F(RunPause, CharacterChangeButtonsSetTheFlag) {
    startRun();
    // The run's start sets the flag to true, so the list begins with the action that clears it,
    // and each step is a real change.
    for (const auto& [action, value] :
         {std::pair{"gantikarakter2", false}, std::pair{"gantikarakter1", true}, std::pair{"gantikarakter2", false}}) {
        call("Pause", "pause", action);
        frames(1);
        EXPECT_EQ(fields().pause.gantikarakter, value) << action;
    }
}

}  // namespace
}  // namespace wr::testing
