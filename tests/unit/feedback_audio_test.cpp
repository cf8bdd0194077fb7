// The run's sound cues: background music and its stops, the game-over sounds chosen by the
// high-score flag, pickup sounds asked for by class-level flags, the jump and skill sounds,
// and the button click.

#include <string>
#include <vector>

#include "feedback/register_feedback.hpp"
#include "engine/runtime/sound.hpp"
#include "program_fixture.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// The clip bears the object's own name. Objects are hidden unless asked otherwise, so a cue that
// is seen on was switched on by the component under test.
std::string soundObject(const std::string& name, bool active = false) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "sound": {"clip": ")" +
           name + R"("}})";
}

// Gives each sound field of the manager an object of its own, so a wrong choice of cue shows up by
// name. Only the street sound begins shown.
std::string audioScene() {
    const std::vector<std::string> names = {"Intro", "Music", "Street", "Jump",   "Shield", "High",
                                            "Over1", "Over2", "Star",   "Potion", "Money"};
    std::string s = R"({"scene": 1, "objects": [
        {"name": "Audio", "components": [{"type": "AudioManager", "audiobackground1": "Intro",
         "audiobackground": "Music", "audiomshhancur": "Street", "audiolompat": "Jump", "audioimun": "Shield",
         "highscore": "High", "gameover1": "Over1", "gameover2": "Over2", "audiobintang": "Star",
         "audiopotion": "Potion", "audioduit": "Money"}]},
        {"name": "Button", "components": [{"type": "suaratombol", "tombol": "Click"}]},
        )" + soundObject("Click");
    // The comma comes before each object, as Click is already in the list; this leaves none after
    // the last one, which JSON would not allow.
    for (const std::string& n : names) s += ",\n" + soundObject(n, n == "Street");
    return s + "]}";
}

class AudioTest : public ProgramFixture {
protected:
    AudioTest() { registerFeedbackComponents(registry); }

    // The hearts are up before the first frame, as the hearts' start step leaves them.
    void start() {
        // Set before the first frame because a health of 0 is what brings on the game over in the
        // tests below.
        startScene(audioScene(), {}, [](Program& p) { shared(p).nyawa.health = 5; });
    }
    SharedFields& fields() { return shared(*program); }
    bool on(const std::string& name) { return named(name).activeSelf(); }
    // Counts how often the sound began, which tells a cue that simply plays on from one that was
    // started again.
    std::uint32_t starts(const std::string& name) { return named(name).sound()->starts; }
    // The frame in which `name` is last seen shown, within `limit` frames (0: already off).
    int framesWhileOn(const std::string& name, int limit) {
        // A result equal to the limit means that the sound may still be on, so callers pass a
        // limit well above the time they expect.
        int f = 0;
        while (f < limit && on(name)) {
            frames(1);
            ++f;
        }
        return f;
    }
};

// 65 s are 3900 frames: the intro is still on after 3898 of them and off after 3900.
TEST_F(AudioTest, TheIntroMusicStopsAfterSixtyFiveSecondsOfGameTimeAndTheMainMusicGoesOn) {
    start();
    EXPECT_TRUE(on("Intro"));
    EXPECT_TRUE(on("Music"));
    frames(60 * 65 - 2);
    EXPECT_TRUE(on("Intro"));
    frames(2);
    EXPECT_FALSE(on("Intro"));
    EXPECT_TRUE(on("Music"));
    EXPECT_TRUE(on("Street")) << "the street sound is only ever stopped";
}

// The intro timer runs for 60 frames before the pause. The 6000 frames of the pause would end it
// if they counted. Afterwards 1 + 3780 frames bring it to 3841, still short of 3900, and 120 more
// take it past.
TEST_F(AudioTest, APauseStopsTheMusicAndTheStreetAndFreezesTheIntroTimer) {
    start();
    frames(60);
    // The flag reads the other way round from its name: false goes with the stopped time scale
    // here, and true with the run going on.
    fields().pause.ispause = false;
    program->setTimeScale(0.0f);
    frames(60 * 100);
    EXPECT_FALSE(on("Music"));
    EXPECT_FALSE(on("Street"));
    EXPECT_TRUE(on("Intro")) << "the intro goes on, its timer frozen";
    const std::uint32_t before = starts("Music");
    fields().pause.ispause = true;
    program->setTimeScale(1.0f);
    frames(1);
    EXPECT_TRUE(on("Music"));
    EXPECT_EQ(starts("Music"), before + 1) << "the music starts again from its beginning";
    EXPECT_FALSE(on("Street")) << "nothing shows the street sound again";
    frames(60 * 63);
    EXPECT_TRUE(on("Intro"));
    frames(60 * 2);
    EXPECT_FALSE(on("Intro"));
}

TEST_F(AudioTest, TheGameOverSoundFollowsTheHighScoreFlagAndIsFollowedByTheLoop) {
    struct Case {
        bool highscore;
        std::string cue;
        int frames;  // how long the cue plays
    };
    for (const Case& c : {Case{true, "High", 78}, Case{false, "Over1", 360}}) {
        // A new scene for each case, since the game over removes the music object for good.
        start();
        fields().score.highscoree = c.highscore;
        named("Over2").show();  // hidden by the game over before its sound
        frames(10);
        fields().nyawa.health = 0;
        frames(1);
        EXPECT_TRUE(on(c.cue)) << c.cue;
        EXPECT_FALSE(on("Over2"));
        // Asks whether the object exists at all, unlike on(), which asks an existing object
        // whether it is shown.
        EXPECT_FALSE(named("Music")) << "the music object is removed at the game over";
        EXPECT_FALSE(on("Street"));
        EXPECT_TRUE(on("Intro")) << "the game over does not stop the intro";
        // Counted from the frame in which the cue came on: 78 frames are 1.3 s and 360 are 6 s.
        EXPECT_EQ(framesWhileOn(c.cue, 1000), c.frames) << c.cue;
        EXPECT_TRUE(on("Over2"));

        // Afterwards pickups and pauses are not heard from any more.
        fields().tulangikan2.audiouang = true;
        fields().pause.ispause = false;
        frames(5);
        EXPECT_FALSE(on("Money"));
        fields().pause.ispause = true;
        fields().tulangikan2.audiouang = false;
    }
}

// The first frame sees the flag and starts the cue. The second pickup comes 30 frames later; after
// 59 frames the cue is still on and after 60 it is off. So the second pickup neither restarts the
// sound nor makes it longer, and the manager clears the flag itself.
TEST_F(AudioTest, APickupSoundIsNotRestartedAndItsFlagClearsOneSecondAfterTheFirstFrameThatSawIt) {
    {
        const std::string cue = "Money";
        start();
        fields().tulangikan2.audiouang = true;
        frames(1);
        EXPECT_TRUE(on(cue));
        frames(30);
        fields().tulangikan2.audiouang = true;  // a second pickup while it plays
        frames(29);
        EXPECT_TRUE(on(cue));
        EXPECT_EQ(starts(cue), 1u);
        frames(1);
        EXPECT_FALSE(on(cue)) << "1 s after the first frame";
        EXPECT_FALSE(fields().tulangikan2.audiouang);
    }
    start();
    fields().efekhatipotion.audiohati = true;
    frames(1);
    EXPECT_TRUE(on("Potion"));
    EXPECT_EQ(framesWhileOn("Potion", 200), 60);
    EXPECT_FALSE(fields().efekhatipotion.audiohati);
}

// At 60 frames a second the times are 0.2 s for the jump, 1.5 s for the shield, 4.7 s for the star
// and 0.1 s for the click.
TEST_F(AudioTest, ButtonSoundsPlayForTheirTimeAndASecondPressDoesNotRestartThem) {
    struct Case {
        std::string object, type, action, cue;
        int frames;
    };
    const std::vector<Case> cases = {
        {"Audio", "AudioManager", "jump", "Jump", 12},
        {"Audio", "AudioManager", "imun", "Shield", 90},
        {"Audio", "AudioManager", "bintang", "Star", 282},
        {"Button", "suaratombol", "suaratomboll", "Click", 6},
    };
    for (const Case& c : cases) {
        start();
        call(c.object, c.type, c.action);
        frames(1);
        EXPECT_TRUE(on(c.cue)) << c.cue;
        call(c.object, c.type, c.action);  // pressed again at once
        // The second press acts in the first frame counted here. If it began the time anew, each
        // count would be one higher, 13 in place of 12 for the jump.
        EXPECT_EQ(framesWhileOn(c.cue, 1000), c.frames) << c.cue << ": stops after the first press's time";
        EXPECT_EQ(starts(c.cue), 1u) << c.cue;
    }
}

}  // namespace
}  // namespace wr::testing
