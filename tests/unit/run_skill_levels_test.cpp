// The run played by autoplayers of four skill levels (run_autoplayer.hpp: they see only the
// screen), on several seeds each, to show that the run is fair, varies and rises:
//
//   level        reaction  overlooks  hearts  what it must do
//   perfect      0.10 s    none       5       lose no heart in 10 minutes (nothing unavoidable)
//   careful      0.15 s    none       5       survive 5 minutes
//   average      0.25 s    5 %        5       last a median of 1 to 3 minutes
//   first-timer  0.40 s    15 %       2       last a median of 20 to 60 s
//
// and that the threats differ from seed to seed in the first minute and come at least half
// as often again in the fifth minute as in the first. Each case prints what it measured, the
// table the README gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "run_autoplay_fixture.hpp"

namespace wr {
namespace {

using testing::Autoplay;
using testing::kFramesPerSecond;
using testing::RunResult;
using testing::Skill;

constexpr long kMinute = 60 * kFramesPerSecond;
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7};

struct Level {
    const char* name;
    Skill skill;  // without its seed: each run gives the player the run's own
    int hearts;
    long playFor;  // frames
};

constexpr Level kPerfect{"perfect", {6, 0.0}, 5, 10 * kMinute};
constexpr Level kCareful{"careful", {9, 0.0}, 5, 5 * kMinute};
constexpr Level kAverage{"average", {15, 0.05}, 5, 6 * kMinute};
constexpr Level kFirstTimer{"first-timer", {24, 0.15}, 2, 3 * kMinute};

class SkillLevels : public Autoplay {
protected:
    static RunResult playLevel(const Level& level, std::uint64_t seed) {
        Skill skill = level.skill;
        skill.seed = seed;
        RunResult r = play(seed, level.playFor, false, 1, skill, level.hearts);
        std::printf("%s, seed %llu: %s\n", level.name, static_cast<unsigned long long>(seed), describe(r).c_str());
        return r;
    }
    // The runs' lengths in seconds, in order, and their median.
    static double medianSeconds(const Level& level) {
        std::vector<double> seconds;
        for (const std::uint64_t seed : kSeeds) {
            seconds.push_back(static_cast<double>(playLevel(level, seed).frames) / kFramesPerSecond);
        }
        std::sort(seconds.begin(), seconds.end());
        std::string all;
        for (const double s : seconds) all += " " + std::to_string(static_cast<int>(s));
        std::printf("%s: runs of%s s, median %.0f s\n", level.name, all.c_str(), seconds[seconds.size() / 2]);
        return seconds[seconds.size() / 2];
    }
};

TEST_F(SkillLevels, APerfectPlayerLosesNoHeartInTenMinutes) {
    for (const std::uint64_t seed : kSeeds) {
        const RunResult r = playLevel(kPerfect, seed);
        EXPECT_TRUE(r.player.hits.empty()) << "seed " << seed << ": " << describe(r);
        EXPECT_EQ(r.frames, kPerfect.playFor) << "seed " << seed;
    }
}

TEST_F(SkillLevels, ACarefulPlayerSurvivesFiveMinutes) {
    for (const std::uint64_t seed : kSeeds) {
        const RunResult r = playLevel(kCareful, seed);
        EXPECT_EQ(r.frames, kCareful.playFor) << "seed " << seed << ": " << describe(r);
        EXPECT_GT(r.health, 0) << "seed " << seed;
    }
}

TEST_F(SkillLevels, AnAveragePlayerLastsOneToThreeMinutes) {
    const double median = medianSeconds(kAverage);
    EXPECT_GE(median, 60.0);
    EXPECT_LE(median, 180.0);
}

TEST_F(SkillLevels, AFirstTimerLastsTwentyToSixtySeconds) {
    const double median = medianSeconds(kFirstTimer);
    EXPECT_GE(median, 20.0);
    EXPECT_LE(median, 60.0);
}

// What came into sight, minute by minute for six minutes, as a player who misses nothing saw
// it. The draws leave single minutes uneven; over the seeds together each minute brings at
// least as much as the one before.
TEST_F(SkillLevels, TheThreatsDifferFromSeedToSeedAndComeFasterAsTheRunGoesOn) {
    std::vector<std::vector<std::string>> firstMinutes;
    constexpr int kMinutes = 6;
    int allSeeds[kMinutes] = {};
    for (const std::uint64_t seed : {1ull, 2ull, 3ull}) {
        const RunResult r = play(seed, kMinutes * kMinute, false, 1, {6, 0.0, seed}, 5);
        ASSERT_EQ(r.frames, kMinutes * kMinute) << describe(r);
        std::vector<std::string> first;
        int perMinute[kMinutes] = {};
        std::string counts;
        for (const auto& [frame, tag] : r.player.sightings) {
            if (frame < kMinute) first.push_back(tag);
            ++perMinute[std::min<long>(frame / kMinute, kMinutes - 1)];
        }
        for (int m = 0; m < kMinutes; ++m) {
            counts += " " + std::to_string(perMinute[m]);
            allSeeds[m] += perMinute[m];
        }
        std::printf("seed %llu: threats per minute%s\n", static_cast<unsigned long long>(seed), counts.c_str());
        EXPECT_GE(perMinute[4] * 2, perMinute[0] * 3) << "seed " << seed << ": the fifth minute against the first";
        firstMinutes.push_back(first);
    }
    for (int m = 1; m < kMinutes; ++m) EXPECT_GE(allSeeds[m], allSeeds[m - 1]) << "minute " << m + 1;
    EXPECT_NE(firstMinutes[0], firstMinutes[1]);
    EXPECT_NE(firstMinutes[1], firstMinutes[2]);
}

}  // namespace
}  // namespace wr
