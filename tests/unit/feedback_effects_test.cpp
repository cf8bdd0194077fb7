// Hit and pickup effects: the hit effect with its camera shake (a task of the obstacle, not
// of the camera), the heart effect of a potion, the effect spawner and the self-removing
// effect.

#include <cmath>
#include <string>
#include <vector>

#include "feedback/camerashaker.hpp"
#include "feedback/register_feedback.hpp"
#include "program_fixture.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

const std::string kHitScene = R"({"scene": 1, "objects": [
    {"name": "Rig", "position": [2, 1, 0]},
    {"name": "Camera", "parent": "Rig", "position": [0.25, -0.5, -10], "camera": {},
     "components": [{"type": "camerashaker"}]},
    {"name": "Fly", "components": [{"type": "efekluka", "efek": "Hit", "Camerashaker": "Camera"}]},
    {"name": "Hit", "active": false},
    {"name": "Spawner", "components": [{"type": "spawner", "what": "carrier", "at": [3, 4]}]}]})";

// A template that reaches the scene's camera by name, as the run's enemies do.
const std::vector<DataText> kHitTemplates = {
    {"carrier.json", R"({"objects": [{"name": "Carrier", "components": [
        {"type": "efekluka", "efek": {"sceneObject": "Hit"}, "Camerashaker": {"sceneObject": "Camera"}}]}]})"},
};

class HitEffectTest : public ProgramFixture {
protected:
    HitEffectTest() { registerFeedbackComponents(registry); }

    void start() { startScene(kHitScene, kHitTemplates); }
    void touch(const std::string& who, const std::string& tag) { next.contacts.push_back({named(who), true, tag}); }
    Vec3 camera() { return named("Camera").localPosition(); }
    bool hitShown() { return named("Hit").activeSelf(); }

    // Frames until the camera is back where it started; records every local position seen.
    int framesUntilRest(Vec3 rest, std::vector<Vec3>& seen, int limit = 60) {
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            seen.push_back(camera());
            if (camera() == rest) return f;
        }
        return -1;
    }
};

const Vec3 kRest{0.25f, -0.5f, -10.0f};

TEST_F(HitEffectTest, AHeroHitShowsTheEffectForZeroPointSixSecondsAndShakesAroundTheParentsOrigin) {
    start();
    touch("Fly", "Player");
    frames(1);
    EXPECT_TRUE(hitShown());
    std::vector<Vec3> seen{camera()};
    // 0.15 s is nine frames of shaking (the first in the frame of the hit), then the rest.
    EXPECT_EQ(framesUntilRest(kRest, seen), 9);
    for (const Vec3& p : seen) {
        EXPECT_EQ(p.z, -10.0f) << "the shake never moves the camera in depth";
        if (p == kRest) continue;
        // Offsets replace the local x and y: they lie around the rig, not around (0.25, -0.5).
        EXPECT_LE(std::fabs(p.x), 0.4f);
        EXPECT_LE(std::fabs(p.y), 0.4f);
    }
    frames(36 - 10);
    EXPECT_TRUE(hitShown()) << "frame 35 after the hit";
    frames(1);
    EXPECT_FALSE(hitShown()) << "0.6 s after the hit";
}

TEST_F(HitEffectTest, ReactionsByTagInTheirOrder) {
    struct Case {
        std::vector<std::string> tags;
        int shakes;        // how many contacts moved the camera
        bool effectShown;  // in the frame of the last contact
    };
    const std::vector<Case> cases = {
        {{"Player", "Player"}, 2, true},    // every hero contact shakes again
        {{"Player2", "Player"}, 1, false},  // "Player2" shakes once, without the effect, and ends it
        {{"box2", "Player"}, 0, false},    {{"box3", "Player"}, 0, false},
        {{"musuh", "Player"}, 1, true},  // other tags change nothing
    };
    for (const Case& c : cases) {
        start();
        int shakes = 0;
        for (const std::string& tag : c.tags) {
            touch("Fly", tag);
            frames(1);
            if (camera() != kRest) ++shakes;
            frames(30);  // let the shake end
            ASSERT_EQ(camera(), kRest);
        }
        EXPECT_EQ(shakes, c.shakes) << c.tags.front();
        frames(10);  // the effect of the last contact is hidden 0.6 s after it
        EXPECT_FALSE(hitShown());
        start();
        for (const std::string& tag : c.tags) {
            touch("Fly", tag);
            frames(1);
        }
        EXPECT_EQ(hitShown(), c.effectShown) << c.tags.front();
    }
}

TEST_F(HitEffectTest, TheShakeBelongsToTheObstacleAndEndsWithIt) {
    start();
    touch("Fly", "Player");
    frames(1);
    const Vec3 left = camera();
    ASSERT_NE(left, kRest);
    named("Fly").hide();  // its tasks end: the camera keeps the place of the last step
    frames(30);
    EXPECT_EQ(camera(), left);
    EXPECT_TRUE(hitShown()) << "nothing hides the effect any more";

    // A later shake starts from there and goes back there.
    named("Fly").show();
    touch("Fly", "Player");
    frames(30);
    EXPECT_EQ(camera(), left);
}

TEST_F(HitEffectTest, ReducedMotionKeepsTheViewStillAndTheRandomDrawsTheSame) {
    start();
    program->reducedMotion = true;
    touch("Fly", "Player");
    frames(1);
    EXPECT_TRUE(hitShown());
    EXPECT_EQ(camera(), kRest);
    frames(20);
    EXPECT_EQ(camera(), kRest);
    const float after = program->random().range(0.0f, 1.0f);

    start();
    touch("Fly", "Player");
    frames(21);
    EXPECT_EQ(program->random().range(0.0f, 1.0f), after) << "the setting must not change the game's random draws";
}

TEST_F(HitEffectTest, ASpawnedCopyLinksToTheScenesCameraByName) {
    start();
    call("Spawner", "spawner", "Spawn");
    frames(1);
    const Object carrier = named("Carrier");
    ASSERT_TRUE(carrier);
    touch("Carrier", "Player");
    frames(1);
    EXPECT_TRUE(hitShown());
    EXPECT_NE(camera(), kRest);
    frames(30);
    EXPECT_EQ(camera(), kRest);
}

TEST_F(HitEffectTest, AShakeOfNoDurationPutsTheCameraBackAtOnce) {
    start();
    auto* shaker = named("Camera").get<camerashaker>();
    ASSERT_NE(shaker, nullptr);
    auto task = shaker->Shake(0.0f, 0.4f);
    EXPECT_EQ(task->step().kind, StepTask::Resume::Kind::Done);
    EXPECT_EQ(camera(), kRest);
}

// --- pickups and spawned effects ---

const std::string kPickupScene = R"({"scene": 1, "objects": [
    {"name": "Potion", "position": [4, -1, 0], "components": [{"type": "efekhatipotion", "efek1": "heart"}]},
    {"name": "Maker", "position": [-2, 3, 1], "components": [{"type": "panggilefek", "efek": "puff"}]}]})";

const std::vector<DataText> kPickupTemplates = {
    {"heart.json", R"({"objects": [{"name": "Heart"}]})"},
    {"puff.json", R"({"objects": [{"name": "Puff", "components": [{"type": "panggilefekmati"}]}]})"},
};

class PickupEffectTest : public ProgramFixture {
protected:
    PickupEffectTest() { registerFeedbackComponents(registry); }
    void start() { startScene(kPickupScene, kPickupTemplates); }
    std::size_t count(const std::string& name) { return program->findByName(name).size(); }
};

TEST_F(PickupEffectTest, APotionPickupSpawnsItsEffectAtThePotionAndAsksForTheSound) {
    start();
    next.contacts.push_back({named("Potion"), true, "musuh"});
    frames(1);
    EXPECT_EQ(count("Heart"), 0u);
    EXPECT_FALSE(shared(*program).efekhatipotion.audiohati);

    next.contacts.push_back({named("Potion"), true, "Player"});
    frames(1);
    ASSERT_EQ(count("Heart"), 1u);
    EXPECT_EQ(named("Heart").position(), (Vec3{4, -1, -5}));
    EXPECT_TRUE(shared(*program).efekhatipotion.audiohati);
}

TEST_F(PickupEffectTest, ReleasingCSpawnsOneEffectEvenBeforeAnyContact) {
    start();
    next.keys.press(Key::C);
    frames(1);
    EXPECT_EQ(count("Puff"), 0u) << "a press alone spawns nothing";
    next.keys.release(Key::C);
    frames(1);
    ASSERT_EQ(count("Puff"), 1u);
    EXPECT_EQ(named("Puff").position(), (Vec3{-2, 3, -5}));
}

TEST_F(PickupEffectTest, AfterAContactOneCopyPerFrameAndEachRemovesItselfAfterThreeSeconds) {
    for (const bool begin : {true, false}) {
        start();
        // A hero touch begins it; so does an enemy leaving.
        next.contacts.push_back({named("Maker"), begin, begin ? "Player" : "musuh"});
        frames(1);
        EXPECT_EQ(count("Puff"), 1u);
        frames(179);
        EXPECT_EQ(count("Puff"), 180u);
        // From 3 s on, the oldest copies go as new ones come: only the last 3 s are kept.
        frames(200);
        EXPECT_EQ(count("Puff"), 180u);
    }
    start();
    next.contacts.push_back({named("Maker"), false, "Player"});  // a hero leaving does nothing
    frames(10);
    EXPECT_EQ(count("Puff"), 0u);
}

TEST_F(PickupEffectTest, ACarrierRemovedInTheFrameOfItsContactSpawnsExactlyOneCopy) {
    start();
    next.contacts.push_back({named("Maker"), true, "Player"});
    program->destroy(named("Maker"), 0.0);  // at the end of the frame of the contact
    frames(10);
    EXPECT_EQ(count("Puff"), 1u);
}

}  // namespace
}  // namespace wr::testing
