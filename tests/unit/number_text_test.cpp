/*
 * Checks shortestText, which turns a float or double into digits that read back as the same value,
 * and floatOfDouble, which narrows a double to a float and reports whether it fits. Fixed tables
 * pin the exact text of each layout, and a seeded random run compares round trips with the C
 * library's readers and std::to_chars. Values are mostly compared by their bits, because == would
 * take -0 for 0. The two functions meet in readsBackThroughDouble, where floatOfDouble reads back
 * what shortestText wrote for that route.
 */
#include "engine/base/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace wr {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Names one exact float by its IEEE bits, so a case does not depend on how a decimal literal is
// rounded.
float floatOfBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Every layout's text for values where the layouts part ways.
TEST(ShortestText, LaysOutEachValueAsItsTextWants) {
    // General turns to an exponent once the power of ten reaches the number of digits: 100 has one
    // digit and power 2, so 1e+02, while 16777216 has eight digits and power 7 and stays whole.
    // Shortest takes whichever form has fewer characters and keeps the plain one on a tie: 10000
    // and 1e+04 both have five, but 100000 has six against five.
    const struct {
        float value;
        const char* general;
        const char* plain;
        const char* shortest;
    } cases[] = {
        {0.0f, "0", "0", "0"},
        {-0.0f, "-0", "-0", "-0"},
        {9.0f, "9", "9", "9"},
        {0.1f, "0.1", "0.1", "0.1"},
        {1.0f / 3.0f, "0.33333334", "0.33333334", "0.33333334"},
        {-2.75f, "-2.75", "-2.75", "-2.75"},
        {123.5f, "123.5", "123.5", "123.5"},
        {100.0f, "1e+02", "100", "100"},
        {10000.0f, "1e+04", "10000", "10000"},
        {100000.0f, "1e+05", "100000", "1e+05"},
        {0.001f, "0.001", "0.001", "0.001"},
        {1e-4f, "0.0001", "0.0001", "1e-04"},
        {1e-5f, "1e-05", "0.00001", "1e-05"},
        {1.5e-5f, "1.5e-05", "0.000015", "1.5e-05"},
        {1e-6f, "1e-06", "1e-06", "1e-06"},
        // whole values beyond the shortest digits are written as held where plain
        {16777216.0f, "16777216", "16777216", "16777216"},
        {123456792.0f, "1.2345679e+08", "123456792", "123456792"},
        {1e15f, "1e+15", "999999986991104", "1e+15"},
        {1e16f, "1e+16", "1e+16", "1e+16"},
        {std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38", "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45", "1e-45", "1e-45"},
        // powers of two, where a decimal of fewer digits than the correctly rounded one reads back
        {floatOfBits(0x0f800000), "1.26217745e-29", "1.26217745e-29", "1.2621775e-29"},
        {floatOfBits(0x6b000000), "1.54742505e+26", "1.54742505e+26", "1.5474251e+26"},
        {kInf, "inf", "inf", "inf"},
        {-kInf, "-inf", "-inf", "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan", "nan", "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan", "nan", "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(shortestText(c.value, FloatLayout::General), c.general);
        EXPECT_EQ(shortestText(c.value, FloatLayout::Plain), c.plain);
        EXPECT_EQ(shortestText(c.value, FloatLayout::Shortest), c.shortest);
    }
}

TEST(ShortestText, DoublesKeepAllTheDigitsTheyNeed) {
    // Plain changes to an exponent between 1e15 and 1e16, as it does for floats.
    // 3600.0166666666667 is given with 17 digits, but 16 are enough to find the same double again.
    const struct {
        double value;
        const char* plain;
    } cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {3600.0166666666667, "3600.016666666667"},
        {0.000012345, "0.000012345"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {1e-300, "1e-300"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-0.0, "-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortestText(c.value, FloatLayout::Plain), c.plain);
}

// A text read to a double and then to a float can land on another float than the same text
// read to a float at once; each reader gets the digits it needs.
TEST(ShortestText, GivesTheDigitsTheReaderNeeds) {
    // The first two rows are neighbouring floats. 7.038531e-26 read straight to a float gives the
    // one ending in fd; read to a double first, it lands exactly halfway between the two, and the
    // tie goes to the even one, ending in fe. So the same text serves a different float for each
    // reader.
    const struct {
        std::uint32_t bits;
        const char* direct;
        const char* throughDouble;
    } cases[] = {
        {0x15ae43fd, "7.038531e-26", "7.0385307e-26"},
        {0x15ae43fe, "7.0385313e-26", "7.038531e-26"},
        {0x3dcccccd, "0.1", "0.1"},
    };
    for (const auto& c : cases) {
        const float value = floatOfBits(c.bits);
        EXPECT_EQ(shortestText(value, FloatLayout::General, FloatReader::Float), c.direct);
        EXPECT_EQ(shortestText(value, FloatLayout::General, FloatReader::ThroughDouble), c.throughDouble);
    }
}

// False as well when floatOfDouble refuses the value; back is then not looked at.
bool readsBackThroughDouble(const std::string& text, float value) {
    float back = 0.0f;
    return floatOfDouble(std::strtod(text.c_str(), nullptr), back) &&
           std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
}

// Every text reads back as the very value, by the reader it was made for, and the Shortest
// layout is what the C++ library writes.
TEST(ShortestText, ReadsBackAsTheSameValue) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(21);
    for (int i = 0; i < 10000; ++i) {
        // Any bit pattern, and every power of two with its neighbours now and then.
        float value = floatOfBits(static_cast<std::uint32_t>(random()));
        if (i % 4 == 0) {
            // The exponent runs from -149, the smallest denormal float, to 126.
            value = std::ldexp(1.0f, static_cast<int>(random() % 276) - 149);
            // Since i is a multiple of 4 here, i % 3 takes its three values in turn: i = 0 keeps
            // the power itself, 4 takes the float below and 8 the float above.
            if (i % 3 == 1) value = std::nextafter(value, 0.0f);
            if (i % 3 == 2) value = std::nextafter(value, kInf);
        }
        // The text of a NaN does not carry its payload, so its bits could not be compared. This
        // also passes over the double check of the same round.
        if (!std::isfinite(value)) continue;
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        SCOPED_TRACE(bits);
        for (const FloatLayout layout : {FloatLayout::General, FloatLayout::Plain, FloatLayout::Shortest}) {
            const std::string text = shortestText(value, layout);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), bits) << text;
        }
        EXPECT_TRUE(
            readsBackThroughDouble(shortestText(value, FloatLayout::General, FloatReader::ThroughDouble), value));
        char library[64];
        // to_chars writes no terminating null, so the text is taken up to the returned end.
        const auto end = std::to_chars(library, library + sizeof library, value).ptr;
        EXPECT_EQ(shortestText(value, FloatLayout::Shortest), std::string(library, end));

        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            const std::string text = shortestText(d, FloatLayout::Plain);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)), std::bit_cast<std::uint64_t>(d))
                << text;
        }
    }
}

TEST(ShortestText, WritesAPointWhateverTheLocale) {
    const char* const was = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string restore = was ? was : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    // This locale's decimal sign is a comma, which printf-style output would use.
    EXPECT_EQ(shortestText(0.5f, FloatLayout::General), "0.5");
    EXPECT_EQ(shortestText(-1.25e-7f, FloatLayout::Plain), "-1.25e-07");
    EXPECT_EQ(shortestText(0.001f, FloatLayout::Plain), "0.001");
    EXPECT_EQ(shortestText(floatOfBits(0x0f800000), FloatLayout::Shortest), "1.2621775e-29");
    EXPECT_EQ(shortestText(floatOfBits(0x15ae43fd), FloatLayout::General, FloatReader::ThroughDouble), "7.0385307e-26");
    EXPECT_EQ(shortestText(3600.0166666666667, FloatLayout::Plain), "3600.016666666667");
    // The checks above are EXPECTs, which do not leave the test on failure, so the locale is put
    // back for the tests that follow.
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(FloatOfDouble, RoundsToTheNearestFloatWithinTheFloatRange) {
    const double kMax = static_cast<double>(std::numeric_limits<float>::max());
    // The limit is not FLT_MAX itself but half a float step above it: 3.4028235e38 is slightly
    // larger than FLT_MAX and still rounds down to it, as does the last double before the halfway
    // point. Too small is no failure: 1e-46 is under half the smallest denormal and becomes 0.
    const struct {
        double in;
        bool ok;
        float out;
    } cases[] = {
        {0.1, true, 0.1f},
        {-0.0, true, -0.0f},
        {3.4028235e38, true, std::numeric_limits<float>::max()},  // FLT_MAX's shortest text
        {-3.4028235e38, true, -std::numeric_limits<float>::max()},
        {std::nextafter(0x1.ffffffp+127, 0.0), true, std::numeric_limits<float>::max()},
        {0x1.ffffffp+127, false, 0.0f},  // half a step above FLT_MAX rounds to infinity
        {kMax * 2, false, 0.0f},
        {std::numeric_limits<double>::infinity(), false, 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), false, 0.0f},
        {1e-46, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        float out = 0.0f;
        ASSERT_EQ(floatOfDouble(c.in, out), c.ok);
        // The output is compared only on success; a refused value says nothing about out.
        if (c.ok) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(out), std::bit_cast<std::uint32_t>(c.out));
        }
    }
}

}  // namespace
}  // namespace wr
