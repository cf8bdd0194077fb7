/*
 * Compares quotedText with a table of exact results: quotes, backslashes and control bytes come
 * out escaped, other bytes unchanged.
 */
#include "engine/base/quoted_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

TEST(QuotedText, KeepsEveryTextOnOneLineAndReadable) {
    const struct {
        // A std::string because the NUL case needs its explicit length, 3 + 1 + 4 = 8; built from
        // a bare literal it would end at "nul".
        std::string in;
        const char* out;
    } cases[] = {
        {"", R"("")"},
        {"PlayButton", R"("PlayButton")"},
        {"{skin}-run", R"("{skin}-run")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\cat", R"("C:\\cat")"},
        {"two\nlines\r\tand a tab", R"("two\nlines\r\tand a tab")"},
        {std::string("nul\0byte", 8), R"("nul\x00byte")"},
        {"\x1b[31m\x7f", R"("\x1b[31m\x7f")"},
        {"kucing \xc3\xa9 \xff", "\"kucing \xc3\xa9 \xff\""},  // other bytes as they are
    };
    for (const auto& c : cases) EXPECT_EQ(quotedText(c.in), c.out);
}

}  // namespace
}  // namespace wr
