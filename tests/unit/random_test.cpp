// The game's random numbers: in range, both ends of a float range reachable, and the same
// sequence for the same seed on every platform.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/random.hpp"

namespace wr {
namespace {

TEST(Random, IntegersStayBelowTheBoundAndCoverIt) {
    Random r(42);
    for (const std::int32_t n : {1, 2, 3, 7, 1000}) {
        SCOPED_TRACE(n);
        std::vector<int> seen(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t v = r.integer(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++seen[static_cast<std::size_t>(v)];
        }
        if (n <= 7) {
            for (int count : seen) EXPECT_GT(count, 20000 / n / 2) << "roughly uniform";
        }
    }
    EXPECT_EQ(r.integer(0), 0);
    EXPECT_EQ(r.integer(-3), 0);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random r(7);
    float lo = 1.0f;
    float hi = -1.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequenceAndTheSequenceIsFixed) {
    Random a(99);
    Random b(99);
    Random c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::int32_t x = a.integer(1000);
        EXPECT_EQ(x, b.integer(1000));
        differs = differs || x != c.integer(1000);
    }
    EXPECT_TRUE(differs);
    // Recorded once: a change of generator would change every seeded replay and scenario.
    Random fixed(1);
    for (const std::int32_t v : {78, 8, 75, 64, 68}) EXPECT_EQ(fixed.integer(100), v);
    EXPECT_FLOAT_EQ(fixed.range(0.0f, 1.0f), 0.42230466f);
}

}  // namespace
}  // namespace wr
