// The score, the high score and the game-over credit (score), and the game-over spawner
// (ScoreMenu).

#include <string>
#include <vector>

#include "run_scene_fixture.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace wr::testing {
namespace {

// The run scene: the score on its own label, the high-score label and the board shown at
// game over; `before` and `after` are objects placed before and after them in scene order,
// which is the order of the frame ticks.
std::string runScene(float pointPerSecond, const std::string& before = "", const std::string& after = "") {
    // The comma is added together with the optional object, so the text stays valid JSON when
    // there is none before or after.
    return R"({"scene": 1, "objects": [)" + (before.empty() ? "" : before + ",") + R"(
        {"name": "Score", "label": {"text": "Score"}, "components": [{"type": "score",
            "pointPerSecond": )" +
           std::to_string(pointPerSecond) + R"(, "highscoreText": "High", "highscore": "Board"}]},
        {"name": "High", "label": {"text": "HighScore"}},
        {"name": "Board", "active": false})" +
           (after.empty() ? "" : "," + after) + "]}";
}

// Three objects joined by commas with none at the end, so the text fits either place in runScene.
// Whether it stands before or after the score decides which of the two sets the time scale last in
// a frame.
const std::string kScoreMenu = R"(
        {"name": "Menu", "position": [2, 3, 4], "components": [{"type": "ScoreMenu", "obstacle": "gameover",
            "efek": "Efek", "efek2": "Efek2", "startTimeBtwSpawn": 0.5}]},
        {"name": "Efek"}, {"name": "Efek2"})";
const std::string kPause = R"({"name": "Pause", "components": [{"type": "pause"}]})";
const std::vector<DataText> kScoreTemplates = {{"gameover.json", R"({"objects": [{"name": "GameOver"}]})"}};

// Tests of the score, with or without the spawner. Most scenes use 0 points per second, so that a
// score written by a test stays exactly as written until it is checked.
class RunScore : public RunSceneFixture {
protected:
    // Builds the run with `highScore` and `money` stored (negative: absent) and starts it
    // with five hearts.
    void startRun(const std::string& scene, float highScore = -1.0f, float money = -1.0f) {
        prepare({scene}, 1, kScoreTemplates);
        // The store is filled before the first frame, because the start step reads the high score
        // and the money in it. Zero counts as a stored value; a negative argument leaves the key
        // absent.
        if (highScore >= 0.0f) store().set(keys::HighScore, highScore);
        if (money >= 0.0f) store().set(keys::Uangikan, money);
        // This scene has no component that sets the hearts, and the run has to begin as one that
        // is not lost.
        fields().nyawa.health = 5;
        frames(1);
    }
    score& sc() { return comp<score>("Score"); }
    // Gives -1 for an absent key, which tells it from a stored 0.
    float stored(SaveKey<float> key) { return store().get(key, -1.0f); }
};

TEST_F(RunScore, StartShowsTheStoredHighScoreAndResetsTheRun) {
    for (const float high : {-1.0f, 57.0f}) {
        startRun(runScene(0.0f), high, 12.5f);
        EXPECT_EQ(text("High"), high < 0.0f ? "HighScore : 0" : "HighScore : 57");
        EXPECT_EQ(text("Score"), "Score : 0");
        EXPECT_EQ(sc().scoreText, named("Score"));
        // The money is carried over from the store, while the score begins at 0.
        EXPECT_EQ(fields().score.jumlahuanguang, 12.5f);
        EXPECT_FALSE(sc().can);
        EXPECT_FALSE(sc().berenti);
        EXPECT_FALSE(named("Board").activeSelf());
    }
}

TEST_F(RunScore, LabelRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float count;
        const char* label;
    };
    // Halves go to the even neighbour: 12.5 becomes 12 but 13.5 becomes 14. The values just beside
    // a half, 12.49 and 12.51, round the usual way.
    for (const Case c : {Case{12.5f, "Score : 12"}, Case{13.5f, "Score : 14"}, Case{12.49f, "Score : 12"},
                         Case{12.51f, "Score : 13"}, Case{0.4f, "Score : 0"}}) {
        SCOPED_TRACE(c.count);
        startRun(runScene(0.0f));
        fields().score.scoreCount = c.count;
        frames(1);
        EXPECT_EQ(text("Score"), c.label);
    }
}

TEST_F(RunScore, ScoreFollowsGameTime) {
    for (const float scale : {0.0f, 1.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(scale);
        startRun(runScene(60.0f));  // one point per frame at time scale 1
        // The start frame has already scored, so the count is cleared to measure just the ten
        // frames below.
        fields().score.scoreCount = 0.0f;
        program->setTimeScale(scale);
        frames(10);
        // Ten frames at one point each, times the scale: 0, 10, 50 or 200 points. The tolerance
        // covers the error of adding up floats.
        EXPECT_NEAR(fields().score.scoreCount, 10.0f * scale, 1e-3f);
        EXPECT_EQ(text("Score"), "Score : " + numberText(roundHalfEven(10.0f * scale)));
    }
}

TEST_F(RunScore, LossStopsTheScoreShowsTheBoardAndPutsTimeBackToOneEveryFrame) {
    startRun(runScene(60.0f));
    frames(3);
    fields().nyawa.health = 0;
    frames(1);
    // Five points at one per frame: the start frame, three more and the losing frame itself.
    EXPECT_NEAR(fields().score.scoreCount, 5.0f, 1e-4f) << "the losing frame still counts";
    EXPECT_TRUE(sc().berenti);
    EXPECT_EQ(sc().scoremati, fields().score.scoreCount);
    EXPECT_TRUE(named("Board").activeSelf());
    const float final = fields().score.scoreCount;
    for (int i = 0; i < 3; ++i) {
        // Stopped again before each frame, to show that the score puts the time scale back in
        // every tick after the loss and not just in the first.
        program->setTimeScale(0.0f);
        frames(1);
        EXPECT_EQ(program->timeScale(), 1.0f);
    }
    // At one point per frame a score still running would gain 30 here.
    frames(30);
    EXPECT_EQ(fields().score.scoreCount, final);
    EXPECT_EQ(text("Score"), "Score : 5");
}

TEST_F(RunScore, HighScoreIsStoredWholeAndOnlyWhenBeaten) {
    struct Case {
        float storedHigh;
        float final;
        float expectStored;
        const char* expectLabel;
        bool newHigh;
    };
    // The unrounded score is compared, but the rounded one is stored: 57.4 beats 57 and is stored
    // as 57, and 56.5 is stored as 56. An equal score does not count as beaten.
    const Case cases[] = {
        {57.0f, 57.5f, 58.0f, "New HighScore : 58", true}, {10.0f, 56.5f, 56.0f, "New HighScore : 56", true},
        {-1.0f, 0.5f, 0.0f, "New HighScore : 0", true},  // absent reads 0; 0.5 beats it
        {57.0f, 57.0f, 57.0f, "HighScore : 57", false},    {60.0f, 57.5f, 60.0f, "HighScore : 60", false},
        {57.0f, 57.4f, 57.0f, "New HighScore : 57", true},  // beaten, though stored the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        startRun(runScene(0.0f), c.storedHigh);
        fields().score.scoreCount = c.final;
        frames(5);
        EXPECT_FALSE(fields().score.highscoree) << "nothing happens before the loss";
        fields().nyawa.health = 0;
        // More than one tick, since the comparison is repeated after the loss. A score of 57.5
        // stored as 58 no longer beats the stored value in the next tick, and the label and the
        // flag must still keep the new high score.
        frames(3);
        EXPECT_EQ(sc().scoremati, c.final);
        EXPECT_EQ(stored(keys::HighScore), c.expectStored);
        EXPECT_EQ(text("High"), c.expectLabel);
        EXPECT_EQ(fields().score.highscoree, c.newHigh);
    }
}

TEST_F(RunScore, AKeyForgetsTheHighScore) {
    // During the run: 0 is stored, the label keeps its text, and the next loss beats it.
    startRun(runScene(0.0f), 100.0f);
    next.keys.press(Key::A);
    frames(1);
    EXPECT_EQ(stored(keys::HighScore), 0.0f);
    EXPECT_EQ(text("High"), "HighScore : 100");
    // Any score above 0 is now a new high score, though the label still showed 100.
    fields().score.scoreCount = 3.0f;
    fields().nyawa.health = 0;
    frames(1);
    EXPECT_EQ(stored(keys::HighScore), 3.0f);
    EXPECT_EQ(text("High"), "New HighScore : 3");

    // After the loss: 0, then in the same tick the run's own score as the new high score.
    startRun(runScene(0.0f), 100.0f);
    fields().score.scoreCount = 40.0f;
    fields().nyawa.health = 0;
    // 40 does not beat 100, so the loss alone leaves the stored value and the flag as they were.
    frames(2);
    EXPECT_EQ(stored(keys::HighScore), 100.0f);
    EXPECT_FALSE(fields().score.highscoree);
    // The tick clears the stored value first and compares afterwards, so 40 beats 0 within the
    // same frame.
    next.keys.press(Key::A);
    frames(1);
    EXPECT_EQ(stored(keys::HighScore), 40.0f);
    EXPECT_EQ(text("High"), "New HighScore : 40");
    EXPECT_EQ(sc().scoremati, 40.0f);
    EXPECT_TRUE(fields().score.highscoree);
}

// The credit is made in every tick until the first tekscolldown resumes: twice when the
// time scale is 1 at the end of the losing frame, three times when it is 0 there.
TEST_F(RunScore, GameOverCreditIsMadeTwiceOrThriceByTheTimeScaleAtTheEndOfTheLosingFrame) {
    // `before` and `after` place the extra object around the score; `credits` is how many times a
    // third of the fish bones is added to the money.
    struct Case {
        const char* what;
        std::string before, after;
        bool escapeInLosingFrame;
        int credits;
    };
    // The spawner stops time when it spawns. If it ticks before the score, the score sets the
    // scale to 1 again and two credits follow; if it ticks after, the frame ends at 0 and there
    // are three. A pause that ticks after the score has the same effect as the late spawner.
    const Case layouts[] = {
        {"spawner ticks before the score", kScoreMenu, "", false, 2},
        {"spawner ticks after the score", "", kScoreMenu, false, 3},
        {"no spawner", "", "", false, 2},
        {"paused after the score in the losing frame", "", kPause, true, 3},
    };
    for (const Case& c : layouts) {
        for (const float bones : {9.0f, 10.0f, 12.0f, 0.0f}) {
            SCOPED_TRACE(std::string(c.what) + ", fish bones " + numberText(bones));
            startRun(runScene(0.0f, c.before, c.after), -1.0f, 5.0f);
            fields().tekstulangikan.jumlahuang = bones;
            fields().nyawa.health = 0;
            // Queued for the losing frame, so the pause stops time after the score has set the
            // scale to 1.
            if (c.escapeInLosingFrame) next.keys.press(Key::Escape);
            // Well beyond the last credit, so a credit made too often would show in the sum.
            frames(10);
            float expected = 5.0f;
            // Added step by step, as the credits are made. With 9 bones and 5 in store, two
            // credits give 5 + 3 + 3 = 11 and three give 14; with no bones it stays 5.
            for (int i = 0; i < c.credits; ++i) expected = expected + bones / 3.0f;
            EXPECT_FLOAT_EQ(stored(keys::Uangikan), expected);
            EXPECT_FLOAT_EQ(fields().score.jumlahuanguang, expected);
            EXPECT_TRUE(sc().can);
        }
    }
}

TEST_F(RunScore, CreditOfNoFishBonesStillStoresTheMoney) {
    startRun(runScene(0.0f));
    // Makes sure that the start has not stored the money itself, so the 0 found below must come
    // from the credit.
    ASSERT_FALSE(store().find(keys::Uangikan.name).has_value());
    fields().nyawa.health = 0;
    frames(1);
    EXPECT_EQ(stored(keys::Uangikan), 0.0f);
}

TEST_F(RunScore, NewHighScoreFlagOutlivesTheRun) {
    prepare({runScene(0.0f)}, 1);
    fields().nyawa.health = 5;
    frames(1);
    fields().score.scoreCount = 10.0f;
    fields().nyawa.health = 0;
    frames(2);
    ASSERT_TRUE(fields().score.highscoree);

    // The next run starts afresh but keeps the flag, and loses without a new high score.
    program->requestScene(1);
    // Set before the frame that starts the scene, since the hearts are still 0 from the loss and
    // the new run would begin lost.
    fields().nyawa.health = 5;
    frames(1);
    EXPECT_EQ(fields().score.scoreCount, 0.0f);
    EXPECT_EQ(text("High"), "HighScore : 10");
    EXPECT_EQ(fields().score.jumlahuanguang, 0.0f);
    // Below the stored 10, so this loss sets no record; the flag checked at the end is the one
    // left by the first run.
    fields().score.scoreCount = 4.0f;
    fields().nyawa.health = 0;
    frames(2);
    EXPECT_EQ(store().get(keys::HighScore, -1.0f), 10.0f);
    EXPECT_EQ(text("High"), "HighScore : 10");
    EXPECT_TRUE(fields().score.highscoree);
}

using RunScoreMenu = RunScore;

TEST_F(RunScoreMenu, SpawnsAtItsPlaceOnceTheRunIsLost) {
    startRun(runScene(0.0f, kScoreMenu));
    // Half a second of game time. The countdown goes below zero and waits there, so that the loss
    // can spawn at once.
    frames(30);
    EXPECT_TRUE(program->findByName("GameOver").empty()) << "nothing while the run goes on";
    EXPECT_LT(comp<ScoreMenu>("Menu").timeBtwSpawn, 0.0f);

    fields().nyawa.health = 0;
    frames(1);
    const auto copies = program->findByName("GameOver");
    // The spawn comes in the losing frame itself, at the spawner's own position.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.front().position(), (Vec3{2, 3, 4}));
    EXPECT_FALSE(named("Efek").activeSelf());
    EXPECT_FALSE(named("Efek2").activeSelf());
    // The spawn has set the countdown to the full interval again.
    EXPECT_EQ(comp<ScoreMenu>("Menu").timeBtwSpawn, 0.5f);
    EXPECT_EQ(program->timeScale(), 1.0f) << "the score ticks after the spawner and puts it back";
}

TEST_F(RunScoreMenu, SpawnsAgainEveryIntervalOfGameTimeWhileTheScoreKeepsTimeRunning) {
    struct Case {
        const char* what;
        std::string before, after;
        float scaleAfterLoss;
    };
    // The order of ticks decides the scale at the end of a spawning frame. In both orders the
    // score has time running again by the next frame, so the interval goes on.
    const Case cases[] = {
        {"spawner after the score: time stops at each spawn", "", kScoreMenu, 0.0f},
        {"spawner before the score", kScoreMenu, "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRun(runScene(0.0f, c.before, c.after));
        fields().nyawa.health = 0;
        frames(1);
        EXPECT_EQ(program->timeScale(), c.scaleAfterLoss);
        // The interval is 0.5 s, 30 frames of game time.
        frames(20);
        EXPECT_EQ(program->findByName("GameOver").size(), 1u);
        // The counts are read about 20, 45 and 75 frames after the first spawn, well clear of the
        // spawns near 30 and 60. The frame in which time stands still therefore does not change
        // them.
        frames(25);
        EXPECT_EQ(program->findByName("GameOver").size(), 2u);
        EXPECT_FALSE(named("Efek").activeSelf());
        frames(30);
        EXPECT_EQ(program->findByName("GameOver").size(), 3u);
    }
}

TEST_F(RunScoreMenu, WithoutTheScoreTimeStaysStoppedAndNothingMoreIsSpawned) {
    prepare({R"({"scene": 1, "objects": [)" + kScoreMenu + "]}"}, 1, kScoreTemplates);
    // Lost before the scene starts, so the first frame both starts the spawner and lets it spawn.
    fields().nyawa.health = 0;
    frames(1);
    EXPECT_EQ(program->timeScale(), 0.0f);
    // More than 3 s of frames, enough for several intervals of 0.5 s. Nothing here sets the time
    // scale back to 1, so game time stands still and the countdown doesn't run out.
    frames(200);
    EXPECT_EQ(program->findByName("GameOver").size(), 1u);
}

}  // namespace
}  // namespace wr::testing
