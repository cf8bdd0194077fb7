#include "engine/base/json_nesting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wr {
namespace {

TEST(FirstTooDeep, FindsTheFirstBracketPastTheLimit) {
    constexpr std::size_t kNone = std::string::npos;
    const struct {
        const char* text;
        std::size_t limit;
        std::size_t at;  // kNone: never too deep
    } cases[] = {
        {"", 0, kNone},
        {"1", 0, kNone},
        {"{}", 0, 0},
        {"{}", 1, kNone},
        {"[[1], [2]]", 2, kNone},
        {"[[1], [[2]]]", 2, 7},
        {R"({"a": {"b": [1]}})", 2, 12},
        {R"({"a": {"b": [1]}})", 3, kNone},
        // brackets in strings do not count, escaped quotes do not end a string
        {R"(["[[[", "{{{"])", 1, kNone},
        {R"(["\"[[", "\\", [[]])", 2, 16},
        // stray closing brackets are the parser's to report; they do not take the depth below 0
        {"]]][[", 1, 4},
        {"[]][[", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::size_t> at = firstTooDeep(c.text, c.limit);
        EXPECT_EQ(at.value_or(kNone), c.at);
    }
}

TEST(FirstTooDeep, StopsAtTheFirstBracketPastTheLimit) {
    // A hostile text: the answer comes from the first few bytes, whatever follows.
    const std::string text = std::string(1000000, '[') + "\"";
    EXPECT_EQ(firstTooDeep(text, 32), std::optional<std::size_t>(32));
}

}  // namespace
}  // namespace wr
