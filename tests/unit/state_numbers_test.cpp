/*
 * Checks how numbers are rounded and written as text. One table of inputs and expected results
 * drives the rounding checks, and it is run once in the current floating-point rounding mode and
 * again in each of four modes set by hand, so the result must not depend on that setting. NaN has
 * a test of its own because it cannot be compared by equality. The text checks have separate
 * tables for floats and for 32-bit integers.
 */
#include "state/numbers.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace wr {
namespace {

struct RoundCase {
    float in;
    float out;
};

const float kInf = std::numeric_limits<float>::infinity();

// The neighbours of a tie must not be treated as ties.
const float kBelowHalf = std::nextafter(0.5f, 0.0f);  // 0.49999997
// 2.5 lies midway between 2 and 3 and goes to 2 as a tie. One float step below must still give 2,
// and one step above must give 3.
const float kBelow2_5 = std::nextafter(2.5f, 0.0f);
const float kAbove2_5 = std::nextafter(2.5f, 3.0f);

// From 8388608 (2 to the 23rd) upwards neighbouring floats are at least 1 apart, so larger inputs
// are whole already and must come back unchanged.
const RoundCase kRoundCases[] = {
    {0.0f, 0.0f},
    {0.4f, 0.0f},
    {0.6f, 1.0f},
    {kBelowHalf, 0.0f},
    {kBelow2_5, 2.0f},
    {kAbove2_5, 3.0f},
    // ties go to the even neighbour
    {0.5f, 0.0f},
    {1.5f, 2.0f},
    {2.5f, 2.0f},
    {12.5f, 12.0f},
    {13.5f, 14.0f},
    {-0.5f, -0.0f},
    {-1.5f, -2.0f},
    {-2.5f, -2.0f},
    {-13.5f, -14.0f},
    {-0.6f, -1.0f},
    {-7.25f, -7.0f},
    {-7.75f, -8.0f},
    // the largest values that still have a fraction
    {4194304.5f, 4194304.0f},
    {4194305.5f, 4194306.0f},
    {8388606.5f, 8388606.0f},
    {8388607.5f, 8388608.0f},
    {-8388607.5f, -8388608.0f},
    {8388607.25f, 8388607.0f},
    // whole values, far beyond any integer type's range included
    {8388608.0f, 8388608.0f},
    {16777216.0f, 16777216.0f},
    {1e10f, 1e10f},
    {-1e10f, -1e10f},
    {3e38f, 3e38f},
    {kInf, kInf},
    {-kInf, -kInf},
};

void expectRoundsAsTable() {
    for (const RoundCase& c : kRoundCases) {
        const float got = roundHalfEven(c.in);
        EXPECT_EQ(got, c.out) << "in " << c.in;
        // 0.0 and -0.0 compare equal, so the line above cannot tell them apart. The sign bit shows
        // that -0.5 gives -0.0 and 0.4 gives 0.0.
        EXPECT_EQ(std::signbit(got), std::signbit(c.out)) << "sign of zero, in " << c.in;
    }
}

TEST(RoundHalfEven, RoundsToNearestWithTiesToEven) { expectRoundsAsTable(); }

TEST(RoundHalfEven, IgnoresTheRoundingMode) {
    // The rounding mode belongs to the thread, not to this test, so it is put back for the tests
    // that run after it.
    const int saved = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(std::fesetround(mode), 0);
        expectRoundsAsTable();
    }
    std::fesetround(saved);
}

// NaN differs from everything, itself included, so a row in the table could never pass.
TEST(RoundHalfEven, PassesNaNThrough) {
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<float>::quiet_NaN())));
}

struct FloatTextCase {
    float in;
    const char* text;
};

TEST(NumberText, FloatsAsLabelsShowThem) {
    const FloatTextCase cases[] = {
        // whole values: no decimal point and no exponent, however large
        {0.0f, "0"},
        {-0.0f, "0"},
        {12.0f, "12"},
        {-3.0f, "-3"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {16777218.0f, "16777218"},
        {1e10f, "10000000000"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        // fractions: the shortest text that reads back as the same float
        {0.5f, "0.5"},
        {-0.75f, "-0.75"},
        {0.1f, "0.1"},
        {12.25f, "12.25"},
        {10.0f / 3.0f, "3.3333333"},
        {1.0f / 3.0f, "0.33333334"},
        {2.0f / 3.0f, "0.6666667"},
        {123456.5f, "123456.5"},
        {8388607.5f, "8388607.5"},
        {1e-5f, "1e-05"},
        // not numbers
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const FloatTextCase& c : cases) {
        EXPECT_EQ(numberText(c.in), c.text) << "in " << c.in;
    }
}

TEST(NumberText, IntegersInPlainDecimal) {
    const struct {
        std::int32_t in;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    // The smallest value is the edge case: its magnitude, 2147483648, is one more than the type
    // can hold, so it cannot be negated first.
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.in), c.text);
    }
}

}  // namespace
}  // namespace wr
