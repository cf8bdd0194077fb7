// What the info page tells of the three skills, played on the real run scene: each skill fired
// with X in the frame a threat is first wholly on the screen (at its right edge), with that
// threat's spawner the only one left, while the cat stands still and lets it come. Whether the
// threat is gone while still ahead of the cat, and whether a heart went, is what a player sees.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/data/scene_def.hpp"
#include "engine/runtime/component_type.hpp"
#include "engine/runtime/program.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

constexpr float kScreenRight = 10.0f;
// The cat is 1.3 wide; the widest enemy body reaches 0.4 from its middle. A threat removed
// further ahead of the cat's middle than this never touched it.
constexpr float kTouchReach = 0.65f + 0.45f;
// How long skill 1 protects the hearts and its shield lives.
constexpr double kShieldSeconds = 2.1;

struct Threat {
    const char* kind;
    const char* spawner;  // the run scene's spawner that brings it
    const char* body;     // the tagged object that touches the cat
};

constexpr Threat kFly{"fly", "FlySpawner", "FlyBody"};
constexpr Threat kGreenFly{"green fly", "Fly2Spawner", "Fly2Body"};
constexpr Threat kSpider{"spider", "SpiderSpawner", "SpiderBody"};
constexpr Threat kPaper{"paper", "PaperSpawner", "Paper"};
constexpr Threat kSign{"road sign", "SignSpawner", "Sign"};

struct Outcome {
    bool seen = false;          // the threat came wholly onto the screen
    bool skillFired = false;    // the cat's skill button locked at the press
    bool goneAhead = false;     // removed while still ahead of the cat, before any touch
    int heartsLost = 0;         // within six seconds of the sighting
    double firstLossAt = -1.0;  // seconds after the sighting, -1 when none
};

bool isObstacleSpawner(std::string_view type) {
    return type == "spawntanah" || type == "spawnlaba" || type == "spawnrandom";
}

class SkillPromises : public GameScenes {
protected:
    // Cat `cat` (1 to 3) with five hearts meets `threat`; X is pressed `delay` seconds after
    // the frame in which the threat is first wholly on the screen (never when `fire` is false).
    Outcome meet(const Threat& threat, int cat, bool fire, double delay = 0.0) {
        Outcome out;
        startGameScene(scenes::run, 1, [cat](Program& p) {
            p.store().set(keys::gas, "bukandorun");
            p.store().set(keys::nyawakucing, 5);
            shared(p).buatngetest.kirim = cat == 1;
            shared(p).buatngetest.kirim2 = cat == 3;
        });
        if (::testing::Test::HasFatalFailure()) return out;
        for (const Object& o : program->objects()) {
            if (o.name() == threat.spawner) continue;
            for (std::size_t slot = 0; slot < o.componentCount(); ++slot) {
                const ComponentType* type = program->componentType(o, slot);
                if (type != nullptr && isObstacleSpawner(type->name)) o.hide();
            }
        }
        const Object catObject = named(std::string("Cat") + std::to_string(cat));
        const Object skillButton = named(std::string("SkillButton") + std::to_string(cat));
        const float catX = catObject.position().x;

        Object target;
        double seenAt = -1.0;
        bool pressed = false;
        for (int f = 0; f < 30 * 60; ++f) {
            if (!out.seen) {
                for (const Object& o : program->objects()) {
                    if (o.name() != threat.body || !o.active()) continue;
                    if (o.position().x + o.def()->sprite->size.x * 0.5f <= kScreenRight) {
                        target = o;
                        seenAt = program->time();
                        out.seen = true;
                    }
                }
                if (!out.seen) {
                    program->frame({});
                    continue;
                }
            }
            FrameInput in;
            if (fire && !pressed && program->time() >= seenAt + delay - 1e-6) {
                in.keys.press(Key::X);
                pressed = true;
                out.skillFired = skillButton.active();
            }
            const float lastX = target ? target.position().x : 0.0f;
            const bool there = static_cast<bool>(target);
            const int before = shared(*program).nyawa.health;
            program->frame(in);
            const int after = shared(*program).nyawa.health;
            if (after < before) {
                out.heartsLost += before - after;
                if (out.firstLossAt < 0.0) out.firstLossAt = program->time() - seenAt;
            }
            if (pressed && out.skillFired) out.skillFired = !skillButton.active();
            if (there && !target && lastX - catX > kTouchReach && out.heartsLost == 0) out.goneAhead = true;
            if (program->time() - seenAt > 6.0) break;
        }
        return out;
    }
};

// Without a skill every threat reaches the still cat and costs hearts: the cases below mean
// something.
TEST_F(SkillPromises, WithoutASkillEveryThreatCostsHearts) {
    for (const Threat& t : {kFly, kGreenFly, kSpider, kPaper, kSign}) {
        SCOPED_TRACE(t.kind);
        const Outcome o = meet(t, 1, false);
        ASSERT_TRUE(o.seen);
        EXPECT_FALSE(o.goneAhead);
        EXPECT_GT(o.heartsLost, 0);
    }
}

// Shadow's skeleton runs ahead and knocks over the bugs and paper it meets before they reach
// the cat; a green fly or a spider does not stop it, a fly or paper does. Misty's falling star
// clears the bugs and paper on the screen. A road sign falls to neither (the sign has no answer
// to a skill object): slide under it.
TEST_F(SkillPromises, TheSkeletonAndTheStarClearTheBugsAndPaperComingIntoViewButNoSign) {
    for (const auto& [cat, skill] : {std::pair{3, "skeleton"}, std::pair{2, "star"}}) {
        for (const Threat& t : {kFly, kGreenFly, kSpider, kPaper}) {
            SCOPED_TRACE(std::string(skill) + " against " + t.kind);
            const Outcome o = meet(t, cat, true);
            ASSERT_TRUE(o.seen);
            EXPECT_TRUE(o.skillFired);
            EXPECT_TRUE(o.goneAhead);
            EXPECT_EQ(o.heartsLost, 0);
        }
        SCOPED_TRACE(std::string(skill) + " against a road sign");
        const Outcome sign = meet(kSign, cat, true);
        EXPECT_TRUE(sign.skillFired);
        EXPECT_FALSE(sign.goneAhead);
        EXPECT_EQ(sign.heartsLost, 3);
    }
}

// Ginger's shield stops every bump for its two seconds, whatever bumps. Raised as a threat
// comes into view it is gone before a fly, a green fly or paper arrive (they take 2.2 to 2.6 s
// from the edge), so it is raised as the threat comes close; the spider and the sign arrive
// within the two seconds either way.
TEST_F(SkillPromises, TheShieldStopsEveryBumpWhileItIsUp) {
    struct Case {
        Threat threat;
        double delay;
    };
    for (const Case& c : {Case{kFly, 1.0}, Case{kGreenFly, 1.0}, Case{kSpider, 1.0}, Case{kPaper, 1.0},
                          Case{kSign, 1.0}, Case{kSpider, 0.0}, Case{kSign, 0.0}}) {
        SCOPED_TRACE(std::string(c.threat.kind) + " with the shield raised " + std::to_string(c.delay) +
                     " s after it came into view");
        const Outcome o = meet(c.threat, 1, true, c.delay);
        ASSERT_TRUE(o.seen);
        EXPECT_TRUE(o.skillFired);
        EXPECT_EQ(o.heartsLost, 0);
    }
    for (const Threat& t : {kFly, kGreenFly, kPaper}) {
        SCOPED_TRACE(std::string(t.kind) + " with the shield raised as it came into view");
        const Outcome o = meet(t, 1, true);
        EXPECT_TRUE(o.skillFired);
        EXPECT_GT(o.firstLossAt, kShieldSeconds);
    }
}

}  // namespace
}  // namespace wr::testing
