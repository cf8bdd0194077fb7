// The skill bar (aktifnonaktif): the tutorial check of its start step, the frame rules that
// offer the chosen character's skill button, the locks and timers of a fired skill, the
// cooldown overlays and what the end of a run hides and stores.

#include <optional>
#include <string>
#include <vector>

#include "engine/save/store.hpp"
#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "skills/aktifnonaktif.hpp"
#include "skills/register_skills.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// The bar with every linked object; the overlays rest at 0, the panel is shown as built.
const std::string kBarScene = R"({"scene": 1, "objects": [
    {"name": "Bar", "components": [{"type": "aktifnonaktif",
        "nonaktifbutton": "Menu", "nonaktifbutton2": "Skill1", "nonaktifbutton3": "Jump",
        "nonaktifbutton4": "Slide", "nonaktifbutton5": "Skill2", "nonaktifbutton6": "Skill3",
        "gambartulangikan": "FishPicture", "penghancur": "Destroyer", "imun": "Immune",
        "tekswaktu": "Count1", "tekswaktu2": "Count2", "tekswaktu3": "Count3",
        "angkaikan": "FishNumber", "nonaktifplayer": "PlayerPanel", "nonaktifmair": "Water",
        "tutoriall": "Tutorial",
        "imageCooldown": "Overlay1", "imageCooldown2": "Overlay2", "imageCooldown3": "Overlay3"}]},
    {"name": "Menu"}, {"name": "Skill1"}, {"name": "Jump"}, {"name": "Slide"},
    {"name": "Skill2"}, {"name": "Skill3"}, {"name": "FishPicture"},
    {"name": "Destroyer", "active": false}, {"name": "Immune", "active": false},
    {"name": "Count1", "label": {"text": ""}}, {"name": "Count2", "label": {"text": ""}},
    {"name": "Count3", "label": {"text": ""}},
    {"name": "FishNumber", "label": {"text": "0"}}, {"name": "PlayerPanel"}, {"name": "Water"},
    {"name": "Tutorial"},
    {"name": "Overlay1", "image": {"picture": "cd", "fill": 0}},
    {"name": "Overlay2", "image": {"picture": "cd", "fill": 0}},
    {"name": "Overlay3", "image": {"picture": "cd", "fill": 0}}]})";

enum class Character { One, Two, Three };

struct SkillCase {
    const char* name;
    Character character;
    const char* fire;       // the bar's action that locks the skill
    const char* overlay;    // the bar's action that starts the overlay
    const char* countdown;  // the bar's action that shows the label
    const char* button;
    const char* object;  // shown by the firing action, "" for none
    int objectFrames;    // frames until the bar hides `Immune` or its own object
    int lockFrames;
    const char* label;
    const char* overlayName;
};

// Frames of 1/60 s: a wait started in frame 0 ends in frame 60 x seconds.
const std::vector<SkillCase> kSkills = {
    {"shield", Character::One, "nonaktifjurus1", "cooldownimun", "tekscd", "Skill1", "Immune", 84, 900, "Count1",
     "Overlay1"},
    {"falling star", Character::Two, "nonaktifjurus2", "cooldownbintang", "tekscd2", "Skill2", "Destroyer", 180, 1800,
     "Count2", "Overlay2"},
    {"skeleton", Character::Three, "nonaktifjurus3", "cooldownskeleton", "tekscd3", "Skill3", "", 84, 1200, "Count3",
     "Overlay3"},
};

class SkillBarTest : public ProgramFixture {
protected:
    SkillBarTest() { registerSkillComponents(registry); }

    // Starts the run with "nonaktiftutorial" stored beforehand (or absent), the hearts at 5.
    void startRun(std::optional<std::int32_t> tutorial = std::nullopt, Character who = Character::One,
                  const std::string& scene = kBarScene) {
        startScene(scene, {}, [&](Program& p) {
            if (tutorial) p.store().set(keys::nonaktiftutorial, *tutorial);
            choose(p, who);
            shared(p).nyawa.health = 5;
        });
    }

    void choose(Character who) { choose(*program, who); }
    static void choose(Program& p, Character who) {
        shared(p).buatngetest.kirim = who == Character::One;
        shared(p).buatngetest.kirim2 = who == Character::Three;
    }

    aktifnonaktif& bar() { return comp<aktifnonaktif>("Bar"); }
    bool shown(const std::string& name) { return named(name).activeSelf(); }
    float fill(const std::string& name) { return named(name).image()->fill(); }
    void press(const char* action) { call("Bar", "aktifnonaktif", action); }
    std::optional<Store::Value> stored(std::string_view key) { return program->store().find(key); }

    // "m" for the menu control, then one letter per skill button: "1", "2", "3" when shown.
    std::string controls() {
        std::string out;
        if (shown("Menu")) out += 'm';
        if (shown("Skill1")) out += '1';
        if (shown("Skill2")) out += '2';
        if (shown("Skill3")) out += '3';
        return out;
    }
};

TEST_F(SkillBarTest, TheTutorialPanelShowsAndFreezesTheRunOnlyWhenTheStoredSwitchIsTwo) {
    struct Case {
        std::optional<std::int32_t> stored;
        bool panel;
        float scale;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, 1.0f}, {0, false, 1.0f}, {1, false, 1.0f}, {2, true, 0.0f}, {3, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        startRun(c.stored);
        EXPECT_EQ(shown("Tutorial"), c.panel);
        EXPECT_EQ(program->timeScale(), c.scale);
        EXPECT_EQ(bar().standar, 2);
        EXPECT_EQ(bar().storytombolmenu, 1);
        EXPECT_EQ(stored(keys::storytombolmenuawal.name), Store::Value(std::int32_t{1}));
        const double t = program->time();
        frames(10);
        EXPECT_EQ(program->time() > t, !c.panel) << "game time stands still behind the panel";
        EXPECT_EQ(shown("Tutorial"), c.panel) << "only the panel's own close action hides it";
    }
}

TEST_F(SkillBarTest, TheStartStepSetsTheTimeScaleBackToOneForAnyOtherValue) {
    startRun(0);
    program->setTimeScale(20.0f);
    program->requestScene(catalog.scenes.begin()->first);  // the next run, from a fast run
    frames(1);
    EXPECT_EQ(program->timeScale(), 1.0f);
}

// The state of the controls at the end of a frame: the chosen character's button is offered
// unless the skill is locked, whether the run is paused or even over.
TEST_F(SkillBarTest, NetEffectOfTheFrameRules) {
    enum class Run { Running, Paused, Ended };
    struct Case {
        Run run;
        bool locked;
        Character who;
        const char* controls;
    };
    const std::vector<Case> cases = {
        {Run::Running, false, Character::One, "m1"},   {Run::Running, false, Character::Two, "m2"},
        {Run::Running, false, Character::Three, "m3"}, {Run::Running, true, Character::One, "m"},
        {Run::Running, true, Character::Two, "m"},     {Run::Running, true, Character::Three, "m"},
        {Run::Paused, false, Character::One, "1"},     {Run::Paused, false, Character::Two, "2"},
        {Run::Paused, false, Character::Three, "3"},   {Run::Paused, true, Character::One, ""},
        {Run::Paused, true, Character::Two, ""},       {Run::Paused, true, Character::Three, ""},
        {Run::Ended, false, Character::One, "1"},      {Run::Ended, false, Character::Two, "2"},
        {Run::Ended, false, Character::Three, "3"},    {Run::Ended, true, Character::One, ""},
        {Run::Ended, true, Character::Two, ""},        {Run::Ended, true, Character::Three, ""},
    };
    const char* runNames[] = {"running", "paused", "ended"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(runNames[static_cast<int>(c.run)]) + (c.locked ? ", locked" : ", free") +
                     ", character " + std::to_string(static_cast<int>(c.who) + 1));
        startRun(std::nullopt, c.who);
        shared(*program).pause.ispause = true;
        if (c.locked) press(kSkills[static_cast<std::size_t>(c.who)].fire);
        frames(1);
        shared(*program).pause.ispause = c.run != Run::Paused;
        if (c.run == Run::Ended) shared(*program).nyawa.health = 0;
        for (int f = 0; f < 3; ++f) {
            frames(1);
            EXPECT_EQ(controls(), c.controls) << "frame " << f;
        }
        EXPECT_EQ(bar().nonaktiftomboljurus, c.locked);
    }
}

TEST_F(SkillBarTest, ARunningBarWithTheThirdCharacterShowsOnlyItsButton) {
    // Rule 3 shows the falling-star button for anyone but character 1; rule 8 takes it back.
    startRun(std::nullopt, Character::Three);
    named("Skill1").show();
    named("Skill2").hide();
    frames(1);
    EXPECT_EQ(controls(), "m3");
}

TEST_F(SkillBarTest, AnEndedRunHidesTheRunsControlsAndStoresThatNoTutorialIsPending) {
    startRun(2);  // the first run, with the tutorial
    named("Tutorial").hide();
    program->setTimeScale(1.0f);
    press("tekscd");
    press("tekscd2");
    press("tekscd3");
    press("cooldownimun");
    frames(30);
    ASSERT_GT(fill("Overlay1"), 0.03f);
    ASSERT_FALSE(stored(keys::nonaktiftutorial.name) == Store::Value(std::int32_t{1}));

    shared(*program).nyawa.health = 0;
    frames(1);
    for (const char* name : {"Menu", "Jump", "Slide", "Skill2", "Skill3", "FishPicture", "Count1", "Count2", "Count3",
                             "FishNumber", "PlayerPanel", "Water"}) {
        EXPECT_FALSE(shown(name)) << name;
    }
    EXPECT_TRUE(shown("Skill1")) << "the character's rule shows it again";
    EXPECT_EQ(stored(keys::nonaktiftutorial.name), Store::Value(std::int32_t{1}));
    EXPECT_EQ(bar().tutorial, 1);
    // A filling overlay is set to 0 and then grows by one frame's step: 1/15 s x 1/60.
    EXPECT_NEAR(fill("Overlay1"), 1.0f / 900.0f, 1e-6f);
    EXPECT_EQ(fill("Overlay2"), 0.0f);

    // Written again in every frame of the ended run, whatever else wrote the key meanwhile.
    program->store().set(keys::nonaktiftutorial, 2);
    named("Water").show();
    frames(1);
    EXPECT_EQ(stored(keys::nonaktiftutorial.name), Store::Value(std::int32_t{1}));
    EXPECT_FALSE(shown("Water"));
    EXPECT_NEAR(fill("Overlay1"), 1.0f / 900.0f, 1e-6f) << "held at one frame's growth";
}

TEST_F(SkillBarTest, AFiredSkillLocksItsButtonAndShowsItsObjectLabelAndOverlayForTheirTimes) {
    for (const SkillCase& s : kSkills) {
        SCOPED_TRACE(s.name);
        startRun(std::nullopt, s.character);
        if (s.character == Character::Three) named("Immune").show();  // the skeleton's task hides it
        frames(1);
        press(s.fire);
        press(s.overlay);
        press(s.countdown);
        frames(1);  // frame 0
        EXPECT_EQ(controls(), "m");
        EXPECT_TRUE(bar().nonaktiftomboljurus);
        EXPECT_TRUE(shown(s.label));
        if (*s.object) {
            EXPECT_TRUE(shown(s.object));
        }
        if (s.character == Character::Two) {
            EXPECT_FALSE(shown("Immune"));
        }

        const float seconds = static_cast<float>(s.lockFrames) / 60.0f;
        float last = fill(s.overlayName);
        EXPECT_NEAR(last, 1.0f / static_cast<float>(s.lockFrames), 1e-6f) << "grows from the press frame";
        const std::string hidden = *s.object ? s.object : "Immune";
        int dropped = -1;
        for (int f = 1; f < s.lockFrames; ++f) {
            frames(1);
            ASSERT_EQ(shown(hidden), f < s.objectFrames) << "frame " << f;
            ASSERT_TRUE(bar().nonaktiftomboljurus) << "frame " << f;
            ASSERT_EQ(controls(), "m") << "frame " << f;
            ASSERT_TRUE(shown(s.label)) << "frame " << f;
            const float now = fill(s.overlayName);
            if (dropped < 0 && now == 0.0f) {
                dropped = f;
            } else if (dropped < 0) {
                ASSERT_NEAR(now, static_cast<float>(f + 1) / (60.0f * seconds), 1e-3f) << "frame " << f;
                ASSERT_GT(now, last);
            }
            last = now;
        }
        frames(1);  // frame `lockFrames`: lock time over
        EXPECT_FALSE(bar().nonaktiftomboljurus);
        EXPECT_FALSE(shown(s.label));
        frames(1);  // the task ran after the ticks; from here the rules offer the button again
        EXPECT_EQ(controls(), std::string("m") + s.button[5]);
        EXPECT_TRUE(dropped == s.lockFrames - 1 || dropped == -1) << "dropped in frame " << dropped;
        EXPECT_EQ(fill(s.overlayName), 0.0f) << "full after the cooldown, back at rest";
        EXPECT_FALSE(s.character == Character::One   ? bar().isCooldown
                     : s.character == Character::Two ? bar().isCooldown2
                                                     : bar().isCooldown3);
    }
}

TEST_F(SkillBarTest, TheReenableTaskShowsItsButtonEvenAfterTheRunHasEnded) {
    startRun();
    press("nonaktifjurus1");
    frames(1);  // frame 0
    shared(*program).nyawa.health = 0;
    frames(898);
    EXPECT_EQ(controls(), "");
    frames(1);  // frame 899
    EXPECT_TRUE(bar().nonaktiftomboljurus);
    frames(1);  // frame 900: the task shows the button after rule 5 has hidden it
    EXPECT_FALSE(bar().nonaktiftomboljurus);
    EXPECT_EQ(controls(), "1");
    frames(1);
    EXPECT_EQ(controls(), "1") << "the character's rule keeps it shown";
    EXPECT_FALSE(shown("Menu"));
}

TEST_F(SkillBarTest, ATimeScaleOfZeroFreezesTheLockTheObjectTheLabelAndTheOverlay) {
    startRun();
    press("nonaktifjurus1");
    press("cooldownimun");
    press("tekscd");
    frames(1);  // frame 0
    frames(49);
    const float heldFill = fill("Overlay1");
    program->setTimeScale(0.0f);
    shared(*program).pause.ispause = false;  // as the pause menu leaves it
    frames(3000);
    EXPECT_TRUE(shown("Immune"));
    EXPECT_TRUE(shown("Count1"));
    EXPECT_TRUE(bar().nonaktiftomboljurus);
    EXPECT_EQ(fill("Overlay1"), heldFill);
    EXPECT_EQ(controls(), "");

    program->setTimeScale(1.0f);
    shared(*program).pause.ispause = true;
    frames(33);  // frames 50..82 of game time
    EXPECT_TRUE(shown("Immune"));
    frames(1);  // frame 83
    EXPECT_TRUE(shown("Immune"));
    frames(1);  // frame 84: 1.4 s of game time after the press
    EXPECT_FALSE(shown("Immune"));
    frames(900 - 85);
    EXPECT_TRUE(bar().nonaktiftomboljurus);
    frames(1);  // frame 900
    EXPECT_FALSE(bar().nonaktiftomboljurus);
}

TEST_F(SkillBarTest, ASecondFiringDuringTheLockIsUndoneByTheFirstTaskToEnd) {
    startRun();
    press("nonaktifjurus1");
    frames(1);  // frame 0
    frames(299);
    press("nonaktifjurus1");
    frames(1);  // frame 300
    frames(599);
    EXPECT_TRUE(bar().nonaktiftomboljurus);
    frames(1);  // frame 900: the first task ends the lock
    EXPECT_FALSE(bar().nonaktiftomboljurus);
    frames(1);
    EXPECT_EQ(controls(), "m1");
    EXPECT_EQ(program->pendingTasks(), 1u) << "the second one still waits, to clear a lock that is already clear";
}

TEST_F(SkillBarTest, SpeedKeysShortenEveryTimerAlike) {
    startRun();
    program->setTimeScale(5.0f);
    frames(1);
    press("nonaktifjurus1");
    press("cooldownimun");
    press("tekscd");
    frames(1);  // frame 0
    frames(178);
    EXPECT_TRUE(bar().nonaktiftomboljurus);
    EXPECT_TRUE(shown("Count1"));
    EXPECT_GT(fill("Overlay1"), 0.95f);
    frames(1);  // frame 179
    frames(1);  // frame 180: 15 s of game time
    EXPECT_FALSE(bar().nonaktiftomboljurus);
    EXPECT_FALSE(shown("Count1"));
    EXPECT_EQ(fill("Overlay1"), 0.0f);
}

TEST_F(SkillBarTest, CooldownsOfZeroOrLessAreRejectedWhenTheSceneLoads) {
    for (const char* field : {"cooldown", "cooldown2", "cooldown3"}) {
        SCOPED_TRACE(field);
        const std::string scene = std::string(R"({"scene": 1, "objects": [{"name": "Bar", "components": [)") +
                                  R"({"type": "aktifnonaktif", ")" + field + R"(": 0}]}]})";
        Catalog rejected;
        const LoadReport r = loadCatalogFromText({{"scene.json", scene}}, {}, registry, rejected);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(field), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("Bar"), std::string::npos) << r.error;
    }
}

TEST_F(SkillBarTest, CooldownDefaultsAndASceneValue) {
    startRun();
    EXPECT_EQ(bar().cooldown, 15.0f);
    EXPECT_EQ(bar().cooldown2, 30.0f);
    EXPECT_EQ(bar().cooldown3, 20.0f);

    // An overlay set to fill in 1 s is full and back at rest 60 frames after its press frame.
    const std::string quick = R"({"scene": 1, "objects": [
        {"name": "Bar", "components": [{"type": "aktifnonaktif", "imageCooldown": "Overlay1", "cooldown": 1}]},
        {"name": "Overlay1", "image": {"picture": "cd", "fill": 0}}]})";
    startRun(std::nullopt, Character::One, quick);
    press("cooldownimun");
    frames(1);  // frame 0
    frames(57);
    EXPECT_NEAR(fill("Overlay1"), 58.0f / 60.0f, 1e-4f);
    frames(2);  // frames 58, 59: sixty float steps of 1/60 may add up to just under 1
    EXPECT_TRUE(fill("Overlay1") == 0.0f || fill("Overlay1") > 0.9999f) << fill("Overlay1");
    frames(1);  // frame 60
    EXPECT_EQ(fill("Overlay1"), 0.0f);
    EXPECT_FALSE(bar().isCooldown);
}

TEST_F(SkillBarTest, TheStartStepClearsOnlyTheFirstTwoOverlayFlags) {
    // A bar first shown late: its flags are set before its start step runs.
    const std::string late = R"({"scene": 1, "objects": [
        {"name": "Bar", "active": false, "components": [{"type": "aktifnonaktif"}]}]})";
    startRun(std::nullopt, Character::One, late);
    bar().isCooldown = true;
    bar().isCooldown2 = true;
    bar().isCooldown3 = true;
    named("Bar").show();
    frames(1);
    EXPECT_FALSE(bar().isCooldown);
    EXPECT_FALSE(bar().isCooldown2);
    EXPECT_TRUE(bar().isCooldown3) << "no overlay image, so nothing ends it either";
}

}  // namespace
}  // namespace wr::testing
