/*
 * Checks how floats are written into save text and read back. Two helpers each do half of the
 * trip: one writes a value and cuts its number out of the document, the other wraps a number in a
 * document and reads it. The tests run them over a table of edge values, over long texts and over
 * numbers too large for a float, and send random floats through whole documents under another
 * locale.
 */
#include "engine/save/save_file.hpp"
#include "engine/save/save_text.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "save_file_fixture.hpp"
#include "state/save_keys.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace {

using namespace wr::testing::savefiles;

// Writes a one-value document and returns what stands between the opening words and the next
// brace: 9.0f is written as {"float": 9} and gives "9". If the opening is not found, the whole
// document comes back, so the failed comparison prints it.
std::string floatTextOf(float f) {
    wr::Store::Map values{{"f", f}};
    std::string text;
    std::string problem;
    EXPECT_TRUE(wr::writeSaveText(values, text, problem)) << problem;
    const std::string open = "\"f\": {\"float\": ";
    const auto at = text.find(open);
    if (at == std::string::npos) return text;
    const auto from = at + open.size();
    return text.substr(from, text.find('}', from) - from);
}

// Returns nothing when the reader refuses the document, with the reason left in `problem`. A value
// stored as another kind than float makes std::get throw.
std::optional<float> floatFromText(const std::string& number, std::string& problem) {
    wr::Store::Map values;
    if (!wr::readSaveText(validSave("\"f\": {\"float\": " + number + "}"), wr::keys::all, values, problem)) {
        return std::nullopt;
    }
    return std::get<float>(values.at("f"));
}

TEST(SaveFloatText, IsTheShortestThatReadsBackToTheSameBits) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal itself already rounds to
    // 16777216. 123456792 needs only eight digits to be told from its neighbours, hence
    // 1.2345679e+08.
    const std::vector<std::pair<float, const char*>> cases = {
        {9.0f, "9"},
        {58.0f, "58"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.33333334"},
        {8.999999046325684f, "8.999999"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216"},
        {16777217.0f, "16777216"},
        {123456792.0f, "1.2345679e+08"},
        {1.0e10f, "1e+10"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(floatTextOf(value), text);
        std::string problem;
        const std::optional<float> back = floatFromText(text, problem);
        ASSERT_TRUE(back.has_value()) << problem;
        // A plain == would take -0.0 and 0.0 for the same value.
        EXPECT_TRUE(sameFloat(*back, value));
    }

    // Any float at all, and whatever decimal point the C locale uses: documents of a
    // thousand random floats each, every one written and read back.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDocuments = 4;  // every allocation is slow there
#else
    constexpr int kDocuments = 40;
#endif
    // The fixed seed gives the same floats on every run, so a failure can be repeated.
    std::mt19937 random(13);
    const char* const oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string returned above, so the name is copied before
    // the locale changes.
    const std::string restore = oldLocale ? oldLocale : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the system has it
    for (int d = 0; d < kDocuments; ++d) {
        wr::Store::Map values;
        while (values.size() < 1000) {
            // Random bits instead of a random range reach subnormals and all exponents. NaN and
            // infinity are dropped, and since the size then stays the same, the next try uses the
            // same key.
            const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(value)) values.emplace(std::to_string(values.size()), value);
        }
        std::string text;
        std::string problem;
        ASSERT_TRUE(wr::writeSaveText(values, text, problem)) << problem;
        // Commas in the document may only end a line. A number written with a decimal comma would
        // have a digit after it instead of a newline.
        for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1)) {
            ASSERT_EQ(text[at + 1], '\n') << "a decimal comma at " << at;
        }
        wr::Store::Map back;
        ASSERT_TRUE(wr::readSaveText(text, wr::keys::all, back, problem)) << problem;
        expectSameValues(values, back);
    }
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(SaveFloatText, LongTextsOfOlderFilesReadAsBefore) {
    // What earlier versions wrote: the double equal to the float, in full.
    const std::vector<std::pair<const char*, float>> readable = {
        {"8.999999046325684", 8.999999046325684f},
        {"0.10000000149011612", 0.1f},
        {"0.3333333432674408", 1.0f / 3.0f},
        {"58.0", 58.0f},
        {"3.4028234663852886e+38", FLT_MAX},
        {"1.401298464324817e-45", std::numeric_limits<float>::denorm_min()},
        // Up to half a step past FLT_MAX still rounds to it.
        {"3.40282356e+38", FLT_MAX},
    };
    for (const auto& [text, value] : readable) {
        SCOPED_TRACE(text);
        std::string problem;
        const std::optional<float> back = floatFromText(text, problem);
        ASSERT_TRUE(back.has_value()) << problem;
        EXPECT_TRUE(sameFloat(*back, value));
    }
    // Floats near FLT_MAX lie about 2.03e31 apart, so the limit for rounding down to it is about
    // 3.40282357e+38. 3.40282356e+38 above is still below that; 3.4028236e+38 is past it and must
    // be refused rather than become infinity.
    for (const char* text : {"3.4028236e+38", "-3.4028236e+38", "1e39"}) {
        SCOPED_TRACE(text);
        std::string problem;
        EXPECT_FALSE(floatFromText(text, problem).has_value());
        EXPECT_NE(problem.find("float range"), std::string::npos) << problem;
    }
}


}  // namespace
