// The run played by the autoplayer (run_autoplayer.hpp), which sees only the screen and
// presses only jump and slide, 0.2 s after it sees. Surviving three minutes on several seeds
// shows the run can be played; failing shows when and what hit the cat, or when the cat was
// gone (its own hit points, which nothing shows, ran out), so that the scene's values can be
// put right (the values, not the autoplayer).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "run_autoplay_fixture.hpp"

namespace wr {
namespace {

using testing::Autoplay;
using testing::Hit;
using testing::kFramesPerSecond;
using testing::kMinCleared;
using testing::kThreeMinutes;
using testing::RunResult;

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
