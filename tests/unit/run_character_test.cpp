// The hero's jump, slide, ground contact, hit points and skills, and the steady mover.

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/animator.hpp"
#include "program_fixture.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/lompat.hpp"
#include "run/register_run.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// Gravity and frame time feed the expected jump speed: one force gives 300.1 / 60 = 5.00, less
// 9.81 / 60 = 0.16, so about 4.84.
constexpr float kGravity = 9.81f;
constexpr float kStep = 1.0f / 60.0f;

// The hero stands across two ground pieces; the star is hidden until the falling-star skill.
const std::string kHeroScene = R"({"scene": 1, "objects": [
    {"name": "Hero", "tag": "Player", "position": [0, 1],
     "body": {"type": "dynamic", "mass": 1}, "colliders": [{"box": [1, 1]}],
     "animator": {"flags": ["lompat", "kebawah", "jurus", "panggiltengkorak"]},
     "components": [{"type": "CharacterAnimation", "darahberkurang": 10, "waktu": 0.5,
                     "manashieldto": "shield", "skeleton": "bones", "bintangjatuh": "Star"}]},
    {"name": "FloorA", "tag": "tanah", "position": [-5, 0], "colliders": [{"box": [10, 1]}]},
    {"name": "FloorB", "tag": "tanah", "position": [5, 0], "colliders": [{"box": [10, 1]}]},
    {"name": "Star", "active": false}]})";

// The file names match the "shield" and "bones" that the hero's fields give in the scene, so its
// skills find these templates to spawn.
const std::vector<DataText> kSkillTemplates = {
    {"shield.json", R"({"objects": [{"name": "Shield"}]})"},
    {"bones.json", R"({"objects": [{"name": "Bones"}]})"},
};

// The helpers are public because the case tables hold lambdas that work through a HeroTest&;
// inside the subclass that TEST_F generates, protected members could not be reached that way.
// Objects are looked up by name on every call, so the helpers stay usable after a scene is started
// again for the next case.
class HeroTest : public ProgramFixture {
public:
    using ProgramFixture::frames;
    using ProgramFixture::named;

protected:
    HeroTest() { registerRunComponents(registry); }

    // Loads the hero scene and lets the hero settle on the ground.
    void startOnGround() {
        startScene(kHeroScene, kSkillTemplates);
        frames(30);
        // A failed ASSERT here returns only from this helper; the test that called it still runs
        // on.
        ASSERT_TRUE(hero().menyentuhtanah);
    }

public:
    CharacterAnimation& hero() { return comp<CharacterAnimation>("Hero"); }
    bool flag(std::string_view name) { return named("Hero").animator()->flag(name); }
    void act(const std::string& action) { call("Hero", "CharacterAnimation", action); }
    void press(Key k) { next.keys.press(k); }
    // Queues a contact for the next frame by tag alone, with no second object in the scene, so the
    // effect shows only after frames(1).
    void touch(const std::string& tag) { next.contacts.push_back({named("Hero"), true, tag}); }
    // A reference into the program's shared fields, not into the hero: tests can set the count
    // through it and still read it once the hero is destroyed.
    std::int32_t& darah() { return shared(*program).CharacterAnimation.darah; }
};

TEST_F(HeroTest, StartTakesItsOwnPartsAndFullHitPoints) {
    startScene(kHeroScene, kSkillTemplates);
    // 100 is the starting count, not a ceiling: a heal from here gives 110.
    EXPECT_EQ(darah(), 100);
    EXPECT_EQ(hero().animator, named("Hero"));
    EXPECT_EQ(hero().rb, named("Hero"));
    EXPECT_FLOAT_EQ(hero().jump, 300.1f) << "the jump force the scene did not set";
    EXPECT_EQ(program->pendingTasks(), 0u);
}

// The force of a jump acts over the next physics step: one press gives F/m x dt less the
// gravity of that step, a refused one leaves the hero resting.
TEST_F(HeroTest, JumpAddsItsForceOnlyFromTheGroundAndNotWhileSliding) {
    struct Case {
        const char* name;
        std::function<void(HeroTest&)> before;
        int presses;
        int forces;  // how many times the force is expected to act
    };
    // Both presses of the double case are handled while the ground contact still stands, so two
    // forces add up: 2 x 5.00 - 0.16 = 9.84.
    const std::vector<Case> cases = {
        {"on the ground", [](HeroTest&) {}, 1, 1},
        {"twice before leaving the ground", [](HeroTest&) {}, 2, 2},
        {"while immune",
         [](HeroTest& t) {
             t.act("Imun");
             t.frames(1);
         },
         1, 1},
        {"while sliding",
         [](HeroTest& t) {
             t.press(Key::S);
             t.frames(1);
         },
         1, 0},
        // Leaving one of two ground pieces counts as leaving the ground.
        {"after leaving one of two ground pieces",
         [](HeroTest& t) {
             // The hero still rests on FloorA, so its speed stays near zero and only the lost
             // ground state can refuse the jump.
             t.named("FloorB").hide();
             t.frames(1);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOnGround();
        c.before(*this);
        for (int i = 0; i < c.presses; ++i) act("Jump");
        frames(1);  // the presses
        frames(1);  // the physics step that takes the force
        // Read exactly two frames after the press: one frame more would take off another 0.16,
        // beyond the 0.05 tolerance.
        const float vy = named("Hero").velocity().y;
        if (c.forces == 0) {
            // The tolerance is below one step of free fall (0.16), so a hero that had started to
            // drop would fail here too.
            EXPECT_NEAR(vy, 0.0f, 0.05f);
            EXPECT_FALSE(hero().sedanglompat);
            EXPECT_FALSE(flag("lompat"));
        } else {
            EXPECT_NEAR(vy, static_cast<float>(c.forces) * 300.1f * kStep - kGravity * kStep, 0.05f);
            EXPECT_TRUE(hero().sedanglompat);
            EXPECT_TRUE(flag("lompat"));
        }
    }
}

// The ground state acts as one flag, not a count of pieces: the end of one contact clears it, and
// the contact with FloorA, which never ended, does not set it again.
TEST_F(HeroTest, LeavingOneGroundPieceClearsTheGroundUntilANewContactBegins) {
    startOnGround();
    named("FloorB").hide();
    frames(1);
    EXPECT_FALSE(hero().menyentuhtanah) << "still standing on FloorA, yet counted as off the ground";
    named("FloorB").show();
    frames(2);
    EXPECT_TRUE(hero().menyentuhtanah);
}

TEST_F(HeroTest, LandingEndsTheJumpAndAllowsTheNextOne) {
    startOnGround();
    act("Jump");
    frames(10);
    EXPECT_FALSE(hero().menyentuhtanah) << "in the air";
    EXPECT_TRUE(hero().sedanglompat);
    // A start at about 4.84 comes back down after 2 x 4.84 / 9.81 = 0.99 s, some 59 frames, so 120
    // leave ample time to land and settle.
    frames(120);
    EXPECT_TRUE(hero().menyentuhtanah);
    EXPECT_FALSE(hero().sedanglompat);
    EXPECT_FALSE(flag("lompat"));
    act("Jump");
    frames(2);
    EXPECT_GT(named("Hero").velocity().y, 4.0f);
}

TEST_F(HeroTest, SlideStartsOnDownOrSUnlessJumpingOrAlreadySliding) {
    struct Case {
        const char* name;
        std::function<void(HeroTest&)> before;
        std::vector<Key> keys;
        bool slides;
    };
    // The last two cases separate jumping from being airborne: a slide is refused during a jump,
    // yet allowed in a fall that no jump began.
    const std::vector<Case> cases = {
        {"Down", [](HeroTest&) {}, {Key::Down}, true},
        {"S", [](HeroTest&) {}, {Key::S}, true},
        {"Down and S in one frame", [](HeroTest&) {}, {Key::Down, Key::S}, true},
        {"another key", [](HeroTest&) {}, {Key::Up}, false},
        {"during a jump",
         [](HeroTest& t) {
             t.act("Jump");
             t.frames(5);
         },
         {Key::S},
         false},
        {"in the air without a jump",
         [](HeroTest& t) {
             t.named("FloorA").hide();
             t.named("FloorB").hide();
             t.frames(5);
         },
         {Key::Down},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOnGround();
        c.before(*this);
        for (Key k : c.keys) press(k);
        frames(1);
        EXPECT_EQ(hero().sedangmeluncur, c.slides);
        EXPECT_EQ(hero().jedameluncur, c.slides);
        EXPECT_EQ(flag("kebawah"), c.slides);
    }
}

// The scene sets waktu to 0.5. Had the second press at 0.25 s renewed the slide, it would last
// until 0.75 s and the checks at 0.52 s would fail.
TEST_F(HeroTest, SlideLastsWaktuSecondsAndLocksOutANewSlide) {
    startOnGround();
    press(Key::Down);
    frames(1);
    frames(14);  // 0.25 s in: a second press is locked out
    press(Key::S);
    frames(1);
    frames(12);  // 0.45 s after the first press
    EXPECT_TRUE(hero().sedangmeluncur);
    EXPECT_TRUE(flag("kebawah"));
    frames(4);  // 0.52 s
    EXPECT_FALSE(hero().sedangmeluncur);
    EXPECT_FALSE(hero().jedameluncur);
    EXPECT_FALSE(flag("kebawah"));
    EXPECT_EQ(program->pendingTasks(), 0u) << "the locked-out press started no task";
}

// The trace prints the guard as its number, so the order here tells which case failed: 0 is None,
// 3 is Sliding.
enum class Guard { None, Shield, Skeleton, Sliding };

TEST_F(HeroTest, ContactsChangeTheHitPointsUnlessGuarded) {
    struct Case {
        const char* tag;
        Guard guard;
        std::int32_t darah;
    };
    // A musuh costs the scene's darahberkurang of 10, a kertas 30. Immunity from either skill
    // stops musuh, and the shield stops kertas as well, while sliding stops only kertas. Healing
    // adds 10 even under the shield, and the remaining tags change nothing.
    const std::vector<Case> cases = {
        {"musuh", Guard::None, 90},     {"musuh", Guard::Shield, 100}, {"musuh", Guard::Skeleton, 100},
        {"musuh", Guard::Sliding, 90},  {"kertas", Guard::None, 70},   {"kertas", Guard::Sliding, 100},
        {"kertas", Guard::Shield, 100}, {"musuh2", Guard::None, 100},  {"heal", Guard::None, 110},
        {"heal", Guard::Shield, 110},   {"tanah", Guard::None, 100},   {"Player2", Guard::None, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " guard " + std::to_string(static_cast<int>(c.guard)));
        startOnGround();
        if (c.guard == Guard::Shield) act("Imun");
        if (c.guard == Guard::Skeleton) act("panggilskeleton");
        if (c.guard == Guard::Sliding) press(Key::S);
        // The guard needs a frame of its own to take effect before the contact arrives.
        frames(1);
        touch(c.tag);
        frames(1);
        EXPECT_EQ(darah(), c.darah);
    }
}

// Both skills share the one bertahan state. The second use comes at 1 s; if it restarted the time,
// the hero would still be immune at 2.18 s and the musuh would cost nothing.
TEST_F(HeroTest, AnotherImmuneSkillDoesNotExtendTheFirstImmuneTime) {
    const std::vector<std::pair<std::string, std::string>> uses = {
        {"Imun", "Imun"}, {"Imun", "panggilskeleton"}, {"panggilskeleton", "Imun"}};
    for (const auto& [first, second] : uses) {
        SCOPED_TRACE(first + " then " + second);
        startOnGround();
        act(first);
        frames(60);
        act(second);
        frames(59);  // 1.98 s after the first use
        EXPECT_TRUE(hero().bertahan);
        frames(12);  // 2.18 s after the first use
        EXPECT_FALSE(hero().bertahan);
        touch("musuh");
        frames(1);
        EXPECT_EQ(darah(), 90);
    }
}

TEST_F(HeroTest, ShieldAndSkeletonAreSpawnedBesideTheHero) {
    struct Case {
        const char* action;
        const char* spawned;
        float dx;
    };
    for (const Case& c : {Case{"Imun", "Shield", 0.0f}, Case{"panggilskeleton", "Bones", 2.0f}}) {
        SCOPED_TRACE(c.action);
        startOnGround();
        act(c.action);
        frames(1);
        const Vec3 h = named("Hero").position();
        const Object copy = named(c.spawned);
        // Stops the test when no copy was spawned, before its position is read.
        ASSERT_TRUE(copy);
        EXPECT_NEAR(copy.position().x, h.x + c.dx, 0.01f);
        EXPECT_NEAR(copy.position().y, h.y, 0.01f);
        EXPECT_EQ(copy.position().z, -5.0f);
        EXPECT_TRUE(hero().bertahan);
    }
}

TEST_F(HeroTest, SkillFlagsAndTheStarSwitchOffOnTheirOwnTimes) {
    startOnGround();
    act("panggilskeleton");
    frames(1);
    EXPECT_TRUE(flag("panggiltengkorak"));
    frames(143);  // 2.4 s
    EXPECT_TRUE(flag("panggiltengkorak"));
    frames(12);  // 2.6 s
    EXPECT_FALSE(flag("panggiltengkorak"));

    // By now 2.6 s have passed and the skeleton's immunity of about 2 s is over, so the bertahan
    // check below tests the star skill alone. The times that follow count from this call.
    act("jurus2");
    frames(1);
    EXPECT_TRUE(named("Star").active());
    EXPECT_TRUE(flag("jurus"));
    EXPECT_FALSE(hero().bertahan) << "the falling star gives no immunity";
    frames(203);  // 3.4 s
    EXPECT_TRUE(flag("jurus"));
    frames(12);  // 3.6 s
    EXPECT_FALSE(flag("jurus"));
    EXPECT_TRUE(named("Star").active());
    frames(60);  // 4.6 s
    EXPECT_TRUE(named("Star").active());
    frames(12);  // 4.8 s
    EXPECT_FALSE(named("Star").active());
}

TEST_F(HeroTest, HeroIsDestroyedWhenItsHitPointsAreGoneAndItsTasksEndWithIt) {
    startOnGround();
    // A value of its own for the hearts, so that a change to them along with darah would show.
    shared(*program).nyawa.health = 3;
    act("jurus2");
    frames(1);
    // 20 plus the heal of 10 is 30, which three musuh contacts in one frame bring to exactly 0.
    darah() = 20;
    touch("heal");
    frames(1);
    touch("musuh");
    touch("musuh");
    touch("musuh");
    frames(1);
    EXPECT_FALSE(named("Hero")) << "destroyed at the end of the frame that took the last points";
    EXPECT_EQ(darah(), 0);
    EXPECT_EQ(shared(*program).nyawa.health, 3) << "the hearts are another count";
    // 300 frames are 5 s, past the 4.8 s by which a living hero's star has switched off.
    frames(300);
    EXPECT_TRUE(named("Star").active()) << "the star's switch-off ended with the hero";
}

TEST_F(HeroTest, HeroWithHitPointsLeftStays) {
    startOnGround();
    // The smallest count that keeps the hero: 1 stays, 0 destroys it.
    darah() = 1;
    frames(5);
    EXPECT_TRUE(named("Hero"));
}

// lompat: towards (0, 0) first, then right by kecepatan x frame time, never more than 1.8.
TEST_F(HeroTest, MoverStepsRightAtMost1_8PerFrameInThePlaneZ0) {
    struct Case {
        float kecepatan;
        std::vector<Vec2> after;  // position after each tick, the first in the load frame
    };
    // At 30 a tick moves 30 / 60 = 0.5: first down from 3 to 2.5, then right. At 600 it would be
    // 10: the pull to the origin covers the whole 3 and stops there, so the 1.8 limit holds only
    // for the steps to the right.
    const std::vector<Case> cases = {
        {30.0f, {{0.0f, 2.5f}, {0.5f, 2.5f}, {1.0f, 2.5f}}},
        {600.0f, {{0.0f, 0.0f}, {1.8f, 0.0f}, {3.6f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kecepatan);
        startScene(R"({"scene": 1, "objects": [{"name": "Mover", "position": [0, 3, 7],
            "components": [{"type": "lompat", "kecepatan": )" +
                   std::to_string(c.kecepatan) + "}]}]}");
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            // Starting the scene already ran the first tick, so the first position is checked
            // without another frame.
            if (i > 0) frames(1);
            const Vec3 p = named("Mover").position();
            EXPECT_NEAR(p.x, c.after[i].x, 1e-4f) << "tick " << i;
            EXPECT_NEAR(p.y, c.after[i].y, 1e-4f) << "tick " << i;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

TEST_F(HeroTest, MoverPullsItsHeightBackToTheLastTick) {
    startScene(R"({"scene": 1, "objects": [{"name": "Mover", "position": [0, 0, 0],
        "components": [{"type": "lompat", "kecepatan": 600}]}]})");
    frames(1);  // at (1.8, 0)
    // Moves the mover off its line in height and depth but leaves x alone: the next tick must undo
    // both and still step right, 1.8 + 1.8 = 3.6.
    named("Mover").setPosition({1.8f, 1.0f, 3.0f});
    frames(1);
    const Vec3 p = named("Mover").position();
    EXPECT_NEAR(p.x, 3.6f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
}  // namespace wr::testing
