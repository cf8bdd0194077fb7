// The run played by the autoplayer (run_autoplayer.hpp), which sees only the screen and
// presses only jump and slide, 0.2 s after it sees. Surviving three minutes on several seeds
// shows the run can be played; failing shows when and what hit the cat, or when the cat was
// gone (its own hit points, which nothing shows, ran out), so that the scene's values can be
// put right (the values, not the autoplayer).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "run/input_rules.hpp"
#include "run_autoplayer.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/tags.hpp"
#include "support/test_paths.hpp"
#include "state/shared_fields.hpp"

namespace wr {
namespace {

using testing::Autoplayer;
using testing::Hit;

constexpr long kFramesPerSecond = 60;
constexpr long kThreeMinutes = 3 * 60 * kFramesPerSecond;

// Threats that must come past the cat in three minutes, so that surviving means something.
// The run's obstacle cycle brings nearly ninety (89 on every seed: the seed only picks the
// pickups); a few dozen is the floor, well under that so that retuned intervals still pass.
constexpr int kMinCleared = 40;

struct RunResult {
    long frames = 0;  // played after the scene loaded
    int health = 0;
    long catGoneAt = -1;   // the first frame after which no cat was shown, -1 while it is
    int catToughness = 0;  // the cat's own hit points at the end (CharacterAnimation.darah)
    Autoplayer player;
};

class Autoplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry_ = new ComponentRegistry;
        catalog_ = new Catalog;
        registerGameComponents(*registry_);
        const LoadReport r = loadCatalog(wr::testing::kSourceDataDir, *registry_, *catalog_);
        ASSERT_TRUE(r.ok) << r.error;
    }
    static void TearDownTestSuite() {
        delete catalog_;
        delete registry_;
        catalog_ = nullptr;
        registry_ = nullptr;
    }

    // A first run with five heart slots and cat `character` (1 to 3), played for `frames`
    // frames or until the hearts are gone; `idle` presses nothing.
    static RunResult play(std::uint64_t seed, long frames, bool idle = false, int character = 1) {
        RunResult result;
        result.player.handsOff = idle;
        Program program(*catalog_, seed);
        program.adaptInput = gameInputRules();
        program.store().set(keys::nyawakucing, 5);
        program.store().erase(keys::nonaktiftutorial.name);
        shared(program).buatngetest.kirim = character == 1;
        shared(program).buatngetest.kirim2 = character == 3;
        program.requestScene(scenes::run);
        program.frame({});
        EXPECT_EQ(program.sceneIndex(), scenes::run);
        for (; result.frames < frames; ++result.frames) {
            const int before = shared(program).nyawa.health;
            const FrameInput in = result.player.next(program);
            program.frame(in);
            const int after = shared(program).nyawa.health;
            if (after < before) result.player.hurt(before, after);
            // The cat also has hit points of its own, which nothing shows: at 0 it is removed
            // while the hearts stay.
            if (result.catGoneAt < 0 && program.findWithTag(tags::Player) == Object{}) {
                result.catGoneAt = static_cast<long>(program.frameCount());
            }
            if (after <= 0) {
                ++result.frames;
                break;
            }
        }
        result.health = shared(program).nyawa.health;
        result.catToughness = shared(program).CharacterAnimation.darah;
        return result;
    }

    static std::string describe(const RunResult& r) {
        std::ostringstream out;
        out.precision(3);
        out << "played " << static_cast<double>(r.frames) / kFramesPerSecond << " s, hearts left " << r.health
            << ", threats cleared " << r.player.cleared << ", jumps " << r.player.jumpsPressed << " (of which "
            << r.player.jumpsThatDidNotLift << " did not lift the cat), slides " << r.player.slidesPressed
            << ", skills fired " << r.player.skillsFired << ", the cat's own hit points " << r.catToughness;
        if (r.catGoneAt >= 0)
            out << "; the cat was gone after " << static_cast<double>(r.catGoneAt) / kFramesPerSecond << " s";
        for (const Hit& h : r.player.hits) {
            out << "\n  hit at " << static_cast<double>(h.frame) / kFramesPerSecond << " s (frame " << h.frame
                << "): \"" << h.tag << "\" at (" << h.at.x << ", " << h.at.y << "), the cat at (" << h.cat.x << ", "
                << h.cat.y << "), hearts left " << h.healthAfter;
        }
        return out.str();
    }

    static ComponentRegistry* registry_;
    static Catalog* catalog_;
};

ComponentRegistry* Autoplay::registry_ = nullptr;
Catalog* Autoplay::catalog_ = nullptr;

// A seed and a cat.
class AutoplaySeeds : public Autoplay, public ::testing::WithParamInterface<std::tuple<std::uint64_t, int>> {};

TEST_P(AutoplaySeeds, TheCatSurvivesThreeMinutesAndThingsComeAtIt) {
    const auto [seed, character] = GetParam();
    const RunResult r = play(seed, kThreeMinutes, false, character);
    const std::string story = describe(r);
    std::printf("seed %llu, cat %d: %s\n", static_cast<unsigned long long>(seed), character, story.c_str());
    EXPECT_GT(r.health, 0) << "the run was lost: " << story;
    EXPECT_EQ(r.catGoneAt, -1) << "the cat is no longer there: " << story;
    EXPECT_EQ(r.frames, kThreeMinutes) << story;
    EXPECT_GE(r.player.cleared, kMinCleared) << "too little came at the cat for surviving to mean much: " << story;
    // The longest lock is 30 s: every cat's skill comes back several times in three minutes.
    EXPECT_GE(r.player.skillsFired, 5) << story;
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeeds,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u), ::testing::Values(1, 2, 3)));

// The referee the survival test relies on: a cat that does nothing is hit, and each hit is
// put down to the threat that touched it.
TEST_F(Autoplay, AnIdleCatIsHitAndEachHitIsNamed) {
    const RunResult r = play(1, 60 * kFramesPerSecond, true);
    const std::string story = describe(r);
    ASSERT_FALSE(r.player.hits.empty()) << story;
    for (const Hit& h : r.player.hits) {
        EXPECT_TRUE(testing::isThreat(h.tag)) << story;
        EXPECT_LT(std::abs(h.at.x - h.cat.x), 2.0f) << story;
    }
}

}  // namespace
}  // namespace wr
