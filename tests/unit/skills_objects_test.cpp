// The skill objects: the shield that sits above the hero for 2.1 s, the skeleton that goes at
// its first enemy or paper, the shield spawner and the delayed effect with its sound.

#include <cmath>
#include <string>
#include <vector>

#include "program_fixture.hpp"
#include "skills/hancurpelindung.hpp"
#include "skills/register_skills.hpp"

namespace wr::testing {
namespace {

// Registers the skill components while the fixture is built, so the registry has them before a
// test calls startScene. Objects are looked up by name, so scenes and templates must keep the
// names used here.
class SkillObjectsTest : public ProgramFixture {
protected:
    SkillObjectsTest() { registerSkillComponents(registry); }

    Vec3 at(const std::string& name) { return named(name).position(); }
    void spawn() { call("Spawner", "spawner", "Spawn"); }
    std::vector<Object> all(const std::string& name) { return program->findByName(name); }
};

// --- the shield ---

const std::string kShieldScene = R"({"scene": 1, "objects": [
    {"name": "Hero", "tag": "Player", "position": [3, -1, 0]},
    {"name": "Spawner", "components": [{"type": "spawner", "what": "shield", "at": [3, -1], "z": -5}]}]})";

// The tag decides what the shield follows: with pelindung it finds itself and is its own anchor,
// with an empty tag another object must carry pelindung. Both arguments go into the JSON
// unescaped, so a tag must not hold a quote or backslash; speed 6 becomes 6.000000.
std::vector<DataText> shieldTemplate(const std::string& tag, float speed) {
    return {{"shield.json", R"({"objects": [{"name": "Shield", "tag": ")" + tag +
                                R"(", "components": [{"type": "hancurpelindung", "speed": )" + std::to_string(speed) +
                                "}]}]}"}};
}

TEST_F(SkillObjectsTest, AShieldThatIsItsOwnAnchorSitsExactlyAboveTheHeroAndIsGoneAfterTwoPointOneSeconds) {
    // The speed must not matter here: the shield is itself the anchor that is placed above the
    // hero, so 0 and 1000 give the same positions.
    for (const float speed : {0.0f, 3.0f, 1000.0f}) {
        SCOPED_TRACE(speed);
        startScene(kShieldScene, shieldTemplate("pelindung", speed));
        spawn();
        frames(1);  // frame 0: spawned, started and ticked
        const Object shield = named("Shield");
        ASSERT_TRUE(shield);
        EXPECT_EQ(shield.get<hancurpelindung>()->pelindung, shield);
        EXPECT_EQ(shield.get<hancurpelindung>()->player, named("Hero"));
        for (int f = 1; f <= 125; ++f) {
            // The hero drifts right and jumps in a seven-frame cycle, so a shield one frame behind
            // would fail. At f = 8 the hero is at (3.4, -0.7) and the shield must be at (3.3,
            // 1.0), with z 0 although it was spawned at -5.
            const Vec3 hero{3.0f + 0.05f * static_cast<float>(f), -1.0f + static_cast<float>(f % 7) * 0.3f, 0.0f};
            named("Hero").setPosition(hero);
            frames(1);
            ASSERT_TRUE(shield) << "frame " << f;
            ASSERT_EQ(shield.position(), (Vec3{hero.x - 0.1f, hero.y + 1.7f, 0.0f})) << "frame " << f;
        }
        // 126 steps of 1/60 s make 2.1 s; the loop stopped at 125, about 2.083 s, where the shield
        // must still exist.
        frames(1);  // frame 126: 2.1 s after its start
        EXPECT_FALSE(shield);
    }
}

TEST_F(SkillObjectsTest, AShieldChasesASeparateAnchorAtItsSpeed) {
    const std::string scene = R"({"scene": 1, "objects": [
        {"name": "Hero", "tag": "Player", "position": [0, 0, 0]},
        {"name": "Anchor", "tag": "pelindung", "position": [9, 9, 9]},
        {"name": "Spawner", "components": [{"type": "spawner", "what": "shield", "at": [0, 0], "z": -5}]}]})";
    startScene(scene, shieldTemplate("", 6.0f));  // 0.1 a frame
    spawn();
    frames(1);
    EXPECT_EQ(at("Anchor"), (Vec3{-0.1f, 1.7f, 0.0f})) << "placed above the hero";
    const Vec3 s = at("Shield");
    EXPECT_NEAR(std::hypot(s.x, s.y), 0.1f, 1e-5f) << "one frame's step towards it";
    EXPECT_GT(s.y, 0.0f);
    EXPECT_EQ(s.z, 0.0f);
    // 17 steps have now covered 1.7, while the anchor is hypot(0.1, 1.7), about 1.703, from the
    // start. The next step has only 0.003 left to go and must end on the anchor, not overshoot it.
    frames(16);
    EXPECT_NEAR(std::hypot(at("Shield").x, at("Shield").y), 1.7f, 1e-4f);
    frames(1);  // 1.8 covered: stops on the anchor
    EXPECT_EQ(at("Shield"), at("Anchor"));
    named("Hero").setPosition({5.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(at("Anchor"), (Vec3{4.9f, 1.7f, 0.0f}));
    EXPECT_NEAR(at("Shield").x, -0.1f + 0.1f, 1e-5f) << "follows at its speed, not at once";
}

TEST_F(SkillObjectsTest, WithoutAHeroTheShieldStaysPutAndStillGoesAfterTwoPointOneSeconds) {
    struct Case {
        const char* name;
        bool heroAtStart;
    };
    for (const Case c : {Case{"no hero at all", false}, Case{"hero removed meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        const std::string scene =
            std::string(R"({"scene": 1, "objects": [)") +
            (c.heroAtStart ? R"({"name": "Hero", "tag": "Player", "position": [3, -1, 0]},)" : "") +
            R"({"name": "Spawner", "components": [{"type": "spawner", "what": "shield", "at": [3, -1], "z": -5}]}]})";
        startScene(scene, shieldTemplate("pelindung", 3.0f));
        spawn();
        frames(1);  // frame 0
        const Object shield = named("Shield");
        if (c.heroAtStart) program->destroy(named("Hero"), 0.0);
        frames(1);
        // Taken after the frame in which the hero goes, so whatever that frame does to the shield
        // is left open; from here on nothing may move it.
        const Vec3 resting = shield.position();
        if (!c.heroAtStart) {
            // Placing the shield above a hero would set z to 0, so the spawner's -5 shows that it
            // was left alone.
            EXPECT_EQ(resting, (Vec3{3.0f, -1.0f, -5.0f}));
        }
        frames(124);  // through frame 125
        EXPECT_EQ(shield.position(), resting);
        frames(1);
        EXPECT_FALSE(shield);
    }
}

// --- the skeleton ---

TEST_F(SkillObjectsTest, TheSkeletonGoesAtItsFirstEnemyOrPaperOnly) {
    struct Case {
        const char* tag;
        bool removed;
    };
    // musuh2 begins like musuh and must not count, so the whole tag has to match; the empty tag
    // covers a contact with an untagged object.
    const std::vector<Case> cases = {
        {"musuh", true},   {"kertas", true}, {"tanah", false}, {"Player", false},
        {"musuh2", false}, {"box", false},   {"", false},
    };
    const std::string scene = R"({"scene": 1, "objects": [
        {"name": "Skeleton", "components": [{"type": "hancurskeleton"}]}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        startScene(scene);
        const Object skeleton = named("Skeleton");
        next.contacts.push_back({skeleton, true, c.tag});
        frames(1);
        EXPECT_EQ(!skeleton, c.removed);
        // The survivors meet a tag that would remove them had the contact begun. For those already
        // removed, the contact names an object that is gone.
        next.contacts.push_back({skeleton, false, "musuh"});  // a contact that ends does nothing
        frames(1);
        EXPECT_EQ(!skeleton, c.removed);
    }
}

// --- the shield spawner ---

TEST_F(SkillObjectsTest, EachCallOfTheShieldSpawnerSpawnsOneCopyToTheRight) {
    const std::string scene = R"({"scene": 1, "objects": [
        {"name": "Caster", "position": [2, 1, 4], "components": [{"type": "manashield", "manashieldto": "copy"}]}]})";
    startScene(scene, {{"copy.json", R"({"objects": [{"name": "Copy"}]})"}});
    call("Caster", "manashield", "pelindung");
    // Two calls before a single frame must give two copies, not one.
    call("Caster", "manashield", "pelindung");
    frames(1);
    const std::vector<Object> copies = all("Copy");
    ASSERT_EQ(copies.size(), 2u);
    // The copy's z is -5 whatever the caster's, here 4; x and y are taken from the caster.
    for (const Object& o : copies) EXPECT_EQ(o.position(), (Vec3{2.0f + 20.1f, 1.0f, -5.0f}));

    named("Caster").setPosition({-10.0f, 3.0f, 0.0f});
    call("Caster", "manashield", "pelindung");
    frames(1);
    ASSERT_EQ(all("Copy").size(), 3u);
    EXPECT_EQ(all("Copy").back().position(), (Vec3{-10.0f + 20.1f, 3.0f, -5.0f}));
}

// --- the delayed effect ---

const std::string kWaterScene = R"({"scene": 1, "objects": [
    {"name": "Audio", "active": false},
    {"name": "Water", "position": [0, 2, 0],
     "components": [{"type": "efekskillmonsterair", "efek1": "splash", "audio": "Audio"}]}]})";
const std::vector<DataText> kSplash = {{"splash.json", R"({"objects": [{"name": "Splash"}]})"}};
// The carrier starts as the scene loads, before the load frame's game time advances: its
// 0.7 s have passed 41 frames after the load frame.
constexpr int kDue = 41;

TEST_F(SkillObjectsTest, TheEffectSpawnsWhereItsCarrierIsAfterZeroPointSevenSecondsAndPlaysFiveSeconds) {
    startScene(kWaterScene, kSplash);  // frame 0: the carrier starts
    // The carrier's x is the frame number, so the effect's position tells in which frame it was
    // read.
    const auto place = [&](int f) { named("Water").setPosition({static_cast<float>(f), 2.0f, 0.0f}); };
    for (int f = 1; f < kDue; ++f) {
        place(f);
        frames(1);
    }
    EXPECT_TRUE(all("Splash").empty());
    EXPECT_FALSE(named("Audio").activeSelf());
    place(kDue);
    frames(1);  // 0.7 s
    ASSERT_EQ(all("Splash").size(), 1u);
    // The offset from the carrier is (1, -0.5): it stands at (41, 2) in this frame, which gives
    // (42, 1.5). The z is -5 though the carrier's is 0.
    EXPECT_EQ(all("Splash").front().position(), (Vec3{kDue + 1.0f, 1.5f, -5.0f}));
    EXPECT_TRUE(named("Audio").activeSelf());
    frames(299);
    EXPECT_TRUE(named("Audio").activeSelf());
    frames(1);  // 300 frames, 5 s after it was shown
    EXPECT_FALSE(named("Audio").activeSelf());
    frames(600);
    EXPECT_EQ(all("Splash").size(), 1u) << "once only";
}

TEST_F(SkillObjectsTest, TheEffectsStepsEndWithTheirCarrier) {
    struct Case {
        const char* name;
        int frame;     // when the carrier goes
        bool destroy;  // else hidden
        bool splash;
        bool audioAtEnd;
    };
    // The last case removes the carrier in frame 340, one before the sound would be switched off
    // in frame 341. Audio is a separate object, so it stays on when the step that would hide it is
    // gone.
    const std::vector<Case> cases = {
        {"hidden before 0.7 s", 20, false, false, false},
        {"removed in the frame before 0.7 s", kDue - 1, true, false, false},
        {"hidden while the sound plays", 100, false, true, true},
        {"removed in the last frame of the sound", kDue + 299, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startScene(kWaterScene, kSplash);
        // startScene has run frame 0, so this stops just before frame c.frame, the one in which
        // the carrier goes.
        frames(c.frame - 1);
        if (c.destroy) program->destroy(named("Water"), 0.0);
        else named("Water").hide();
        frames(1);
        if (!c.destroy) named("Water").show();  // shown again: its tasks stay ended
        // Long enough for the steps to have come due: even frame 20 plus 400 lies past 341, and a
        // delay begun anew at the show would have run out too, so a missing splash is not merely
        // late.
        frames(400);
        EXPECT_EQ(!all("Splash").empty(), c.splash);
        EXPECT_EQ(named("Audio").activeSelf(), c.audioAtEnd);
    }
}

}  // namespace
}  // namespace wr::testing
