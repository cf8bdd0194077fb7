// Enemies meeting the hero, the clean-up object and skill objects: their removal, the
// class-level defeat flags, and the death effects and sound, including the frame in which a
// skill object's delayed effects and the enemy's delayed removal fall due together.

#include <cmath>
#include <string>
#include <vector>

#include "obstacles/efekmatimusuh.hpp"
#include "obstacles/register_obstacles.hpp"
#include "program_fixture.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// The enemy at (3, 1) carrying `components`; its death sound is a separate object, hidden
// until played; the spawner brings in a fresh enemy on its action.
std::string enemyScene(const std::string& components, int index = 1) {
    return R"({"scene": )" + std::to_string(index) + R"(, "objects": [
        {"name": "Enemy", "tag": "musuh", "position": [3, 1], "components": [)" +
           components + R"(]},
        {"name": "Cry", "active": false, "sound": {"clip": "cry"}},
        {"name": "Spawner", "components": [{"type": "spawner", "what": "enemy", "at": [8, 1]}]}]})";
}

const std::string kDefeat = R"({"type": "hancurmusuh"})";
const std::string kEffects = R"({"type": "efekmatimusuh", "efek1": "spark", "efek2": "smoke", "audio": "Cry"})";

const std::vector<DataText> kEnemyTemplates = {
    {"spark.json", R"({"objects": [{"name": "Spark"}]})"},
    {"smoke.json", R"({"objects": [{"name": "Smoke"}]})"},
    {"enemy.json", R"({"objects": [{"name": "Fresh", "tag": "musuh", "components": [{"type": "hancurmusuh"}]}]})"},
};

class EnemyTest : public ProgramFixture {
protected:
    EnemyTest() { registerObstacleComponents(registry); }

    void start(const std::string& components) { startScene(enemyScene(components), kEnemyTemplates); }
    void touch(const std::string& tag) { next.contacts.push_back({named("Enemy"), true, tag}); }
    SharedFields::HancurmusuhFields& defeat() { return shared(*program).hancurmusuh; }
    bool enemy() { return bool(named("Enemy")); }
    bool crying() { return named("Cry").activeSelf(); }
    std::size_t effects() { return program->findByName("Spark").size() + program->findByName("Smoke").size(); }
    efekmatimusuh& deathEffects() { return comp<efekmatimusuh>("Enemy"); }
};

TEST_F(EnemyTest, WhatRemovesAnEnemyAndWhichDefeatFlagItRaises) {
    struct Case {
        const char* tag;
        int gone;  // frames after the contact's frame until the enemy is gone; -1: never
        bool efekmati;
        bool efekmati2;
    };
    const std::vector<Case> cases = {
        {"Player", 0, true, false}, {"Player2", 0, false, true}, {"box", 0, false, false},
        {"box2", 72, false, false},  // 1.2 s
        {"box3", -1, false, false}, {"musuh", -1, false, false}, {"kertas", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        start(kDefeat);
        touch(c.tag);
        frames(1);
        EXPECT_EQ(defeat().efekmati, c.efekmati);
        EXPECT_EQ(defeat().efekmati2, c.efekmati2);
        if (c.gone < 0) {
            frames(120);
            EXPECT_TRUE(enemy());
        } else if (c.gone > 0) {
            frames(c.gone - 1);
            EXPECT_TRUE(enemy()) << "one frame early";
            frames(1);
        }
        EXPECT_EQ(!enemy(), c.gone >= 0);
    }
}

TEST_F(EnemyTest, DefeatFlagsOutliveTheEnemyUntilTheNextEnemyStarts) {
    start(kDefeat);
    touch("Player");
    frames(1);
    touch("Player2");  // the enemy is gone: nothing hears it
    frames(60);
    EXPECT_TRUE(defeat().efekmati);
    EXPECT_FALSE(defeat().efekmati2);

    defeat().efekmati2 = true;
    call("Spawner", "spawner", "Spawn");
    frames(1);
    EXPECT_FALSE(defeat().efekmati) << "the fresh enemy's start step clears both";
    EXPECT_FALSE(defeat().efekmati2);
}

TEST_F(EnemyTest, DefeatFlagsSurviveAnotherSceneAndAreClearedByTheNextRunsEnemy) {
    reset();
    const std::string quiet = R"({"scene": 2, "objects": [{"name": "Nothing"}]})";
    const LoadReport r = loadCatalogFromText({{"run.json", enemyScene(kDefeat)}, {"menu.json", quiet}}, kEnemyTemplates,
                                             registry, catalog);
    ASSERT_TRUE(r.ok) << r.error;
    begin(1);
    touch("Player");
    frames(1);
    program->requestScene(2);
    frames(5);
    EXPECT_TRUE(defeat().efekmati);
    program->requestScene(1);
    frames(1);
    EXPECT_FALSE(defeat().efekmati);
}

TEST_F(EnemyTest, TheHeroSetsOffTheEffectsAndTheSoundEveryTime) {
    start(kEffects);
    touch("Player");
    frames(1);
    // Both effects at the enemy's place, first the first one.
    std::vector<std::string> spawned;
    for (const Object& o : program->objects()) {
        if (o.name() == "Spark" || o.name() == "Smoke") {
            spawned.push_back(o.name());
            EXPECT_EQ(o.position(), (Vec3{3.0f, 1.0f, -5.0f}));
        }
    }
    EXPECT_EQ(spawned, (std::vector<std::string>{"Spark", "Smoke"}));
    EXPECT_TRUE(crying());
    frames(17);
    EXPECT_TRUE(crying());
    frames(1);
    EXPECT_FALSE(crying()) << "0.3 s after the contact";

    named("Enemy").setPosition({4.0f, 2.0f, 0.0f});
    touch("Player");
    frames(1);
    EXPECT_EQ(effects(), 4u) << "still armed";
    EXPECT_EQ(program->findByName("Spark").back().position(), (Vec3{4.0f, 2.0f, -5.0f}));
    EXPECT_TRUE(crying());
    EXPECT_TRUE(deathEffects().can);
}

TEST_F(EnemyTest, WhatDisarmsTheEffects) {
    struct Case {
        const char* first;
        std::size_t effects;  // right after the first contact's frame
        bool crying;
    };
    const std::vector<Case> cases = {
        {"Player2", 2, true}, {"box3", 0, false}, {"box2", 0, false},  // its own effects come later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        start(kEffects);
        touch(c.first);
        frames(1);
        EXPECT_EQ(effects(), c.effects);
        EXPECT_EQ(crying(), c.crying);
        EXPECT_FALSE(deathEffects().can);
        frames(120);  // everything the first contact started is over
        const std::size_t before = effects();
        touch("Player");
        frames(1);
        EXPECT_EQ(effects(), before) << "disarmed for good";
        EXPECT_FALSE(crying());
        touch("Player2");
        frames(1);
        EXPECT_EQ(effects(), before);
        EXPECT_FALSE(crying());
    }
}

TEST_F(EnemyTest, ASkillObjectsEffectsComeLaterWhereTheEnemyIsThen) {
    struct Case {
        const char* name;
        const char* waktuhancur;  // "" for the default
        int effectsAt;            // frames after the contact's frame
    };
    const std::vector<Case> cases = {{"default 1.2 s", "", 72}, {"0.5 s", R"(, "waktuhancur": 0.5)", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(R"({"type": "efekmatimusuh", "efek1": "spark", "efek2": "smoke", "audio": "Cry")" +
              std::string(c.waktuhancur) + "}");
        touch("box2");
        frames(1);
        std::vector<int> cryFrames;
        int effectsFrame = -1;
        for (int f = 1; f <= 120; ++f) {
            if (f == 20) named("Enemy").setPosition({-2.0f, 4.0f, 0.0f});  // it moved meanwhile
            frames(1);
            if (crying()) cryFrames.push_back(f);
            if (effectsFrame < 0 && effects() > 0) effectsFrame = f;
        }
        EXPECT_EQ(effectsFrame, c.effectsAt);
        ASSERT_EQ(effects(), 2u);
        EXPECT_EQ(program->findByName("Spark").front().position(), (Vec3{-2.0f, 4.0f, -5.0f}));
        EXPECT_EQ(program->findByName("Smoke").front().position(), (Vec3{-2.0f, 4.0f, -5.0f}));
        // The sound: on 1 s after the contact, off 0.3 s after that.
        ASSERT_FALSE(cryFrames.empty());
        EXPECT_EQ(cryFrames.front(), 60);
        EXPECT_EQ(cryFrames.back(), 77);
        EXPECT_EQ(cryFrames.size(), 18u);
    }
}

TEST_F(EnemyTest, AHeroDefeatWithEffectsRemovesTheEnemyAndLeavesItsSoundOn) {
    start(kDefeat + ", " + kEffects);
    touch("Player");
    frames(1);
    EXPECT_FALSE(enemy());
    EXPECT_EQ(effects(), 2u);
    EXPECT_EQ(program->findByName("Smoke").front().position(), (Vec3{3.0f, 1.0f, -5.0f}));
    EXPECT_TRUE(defeat().efekmati);
    frames(60);
    EXPECT_TRUE(crying()) << "its switch-off task ended with the enemy";
}

TEST_F(EnemyTest, AnEnemyThatMetTheEndOfHitEffectsStillFallsToTheHero) {
    start(kDefeat + ", " + kEffects);
    touch("box3");
    frames(1);
    touch("Player");
    frames(1);
    EXPECT_FALSE(enemy());
    EXPECT_TRUE(defeat().efekmati);
    EXPECT_EQ(effects(), 0u);
    EXPECT_FALSE(crying());
}

// With the default wait, the skill object's death effects and the enemy's removal are due at
// the same game time: both come from the float 1.2 added to the contact's game time. The frame
// runs delayed tasks before destroys, so the effects are spawned, from the enemy's place in
// that frame, just before the enemy goes; whatever the order of the two components on the
// enemy and however many sub-steps a frame covers.
TEST_F(EnemyTest, ASkillObjectsDeathEffectsComeJustBeforeTheEnemyGoes) {
    struct Case {
        const char* name;
        bool defeatFirst;  // hancurmusuh before efekmatimusuh on the enemy
        float scale;
        int lastFrame;  // frames after the contact's frame: 1.2 s of game time
    };
    const std::vector<Case> cases = {
        {"defeat first", true, 1.0f, 72},           {"effects first", false, 1.0f, 72},
        {"defeat first, time x5", true, 5.0f, 15},  {"effects first, time x5", false, 5.0f, 15},
        {"defeat first, time x20", true, 20.0f, 4}, {"effects first, time x20", false, 20.0f, 4},
    };
    const std::string mover = R"({"type": "scroller", "speed": -3})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(mover + ", " + (c.defeatFirst ? kDefeat + ", " + kEffects : kEffects + ", " + kDefeat));
        program->setTimeScale(c.scale);
        frames(3);  // the contact's frame is not the run's first
        touch("box2");
        frames(1);
        Vec3 last = named("Enemy").position();
        int f = 0;
        while (enemy() && f < 200) {
            last = named("Enemy").position();
            frames(1);
            ++f;
            if (enemy()) {
                EXPECT_EQ(effects(), 0u) << "frame " << f;
            }
        }
        EXPECT_EQ(f, c.lastFrame);
        ASSERT_EQ(effects(), 2u) << "the effects appear in the frame the enemy goes";
        // The last tick moved it once more before the effects came.
        const Vec3 there{last.x - 3.0f * program->frameTime(), last.y, -5.0f};
        EXPECT_NEAR(program->findByName("Spark").front().position().x, there.x, 1e-5);
        EXPECT_NEAR(program->findByName("Smoke").front().position().x, there.x, 1e-5);
        EXPECT_EQ(program->findByName("Spark").front().position().z, -5.0f);
    }
}

// A longer wait than the removal's 1.2 s: the enemy goes first and takes its effects along.
TEST_F(EnemyTest, ALongerWaitThanTheRemovalLosesTheEffects) {
    start(kDefeat + R"(, {"type": "efekmatimusuh", "efek1": "spark", "efek2": "smoke", "audio": "Cry",
                          "waktuhancur": 1.25})");
    touch("box2");
    frames(1);
    frames(72);
    EXPECT_FALSE(enemy());
    frames(60);
    EXPECT_EQ(effects(), 0u);
    EXPECT_TRUE(crying()) << "switched on at 1 s; its switch-off task ended with the enemy";
}

}  // namespace
}  // namespace wr::testing
