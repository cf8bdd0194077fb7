/*
 * Pins down how text of unknown content is shown in messages. excerpt puts it in quotes, escapes
 * the bytes that cannot be shown and cuts it after 80 shown characters, adding the full length in
 * bytes. excerptWord leaves a plain word bare and falls back to the quoted form for the rest.
 */
#include "engine/base/excerpt.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

// Valid UTF-8 passes through unchanged, while a broken sequence is escaped byte by byte. The C1
// control is valid UTF-8 and is escaped all the same, because it shows nothing.
TEST(Excerpt, EscapesWhatCannotBeShownAndKeepsValidText) {
    const struct {
        // A string with its own length, because one case holds a zero byte: its 3 + 1 + 4 = 8
        // bytes would end after "nul" as a plain C string.
        std::string in;
        const char* out;
    } cases[] = {
        {"", R"("")"},
        {"PlayButton", R"("PlayButton")"},
        {"say \"hi\" C:\\cat", R"("say \"hi\" C:\\cat")"},
        {"two\nlines\r\tand a tab", R"("two\nlines\r\tand a tab")"},
        {std::string("nul\0byte", 8), R"("nul\x00byte")"},
        {"\x1b[31m\x7f", R"("\x1B[31m\x7F")"},
        {"kucing \xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x90\x88", "\"kucing \xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x90\x88\""},
        {"\xff\xfe", R"("\xFF\xFE")"},
        {"\xc3", R"("\xC3")"},                          // cut short
        {"\xc0\xaf", R"("\xC0\xAF")"},                  // overlong
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},          // a surrogate
        {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},  // above U+10FFFF
        {"\xc2\x85", R"("\xC2\x85")"},                  // a C1 control (next line)
        {"\x80z", R"("\x80z")"},                        // a stray continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(excerpt(c.in), c.out) << c.out;
}

TEST(Excerpt, CutsALongTextAtAWholeCharacterAndSaysSo) {
    const std::string ascii(4 << 20, 'a');
    EXPECT_EQ(excerpt(ascii), "\"" + std::string(80, 'a') + "\"\u2026 (4194304 bytes)");
    EXPECT_EQ(excerpt(std::string(80, 'b')), "\"" + std::string(80, 'b') + "\"");  // just fits: not cut

    // Escapes count as what they show; a character is never split.
    EXPECT_EQ(excerpt(std::string(79, 'c') + "\n"), "\"" + std::string(79, 'c') + "\"\u2026 (80 bytes)");
    // Each of these characters takes two bytes. The cut comes after 80 characters, which are 160
    // bytes, so the limit counts characters while the note gives all 200 bytes.
    std::string cats;
    for (int i = 0; i < 100; ++i) cats += "\xc3\xa9";
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += "\xc3\xa9";
    EXPECT_EQ(excerpt(cats), "\"" + eighty + "\"\u2026 (200 bytes)");
    // Each bad byte is shown as four characters, so 80 / 4 = 20 of them fit between the two
    // quotes.
    EXPECT_EQ(excerpt(std::string(1000, '\xff')).size(), 2 + 20 * 4 + std::string("\u2026 (1000 bytes)").size());
}

// Quotes come back where a bare word would mislead: when it is empty, holds a blank, a quote or an
// unshowable byte, or is longer than 80 characters.
TEST(Excerpt, LeavesAPlainWordBare) {
    EXPECT_EQ(excerptWord("Space"), "Space");
    EXPECT_EQ(excerptWord("@Player.Health.value"), "@Player.Health.value");
    EXPECT_EQ(excerptWord("k\xc3\xa9"), "k\xc3\xa9");
    EXPECT_EQ(excerptWord(""), R"("")");
    EXPECT_EQ(excerptWord("two words"), R"("two words")");
    EXPECT_EQ(excerptWord("a\"b"), R"("a\"b")");
    EXPECT_EQ(excerptWord("\xff"), R"("\xFF")");
    EXPECT_EQ(excerptWord("\xc2\x85"), R"("\xC2\x85")");
    EXPECT_EQ(excerptWord(std::string(81, 'x')), "\"" + std::string(80, 'x') + "\"\u2026 (81 bytes)");
}

}  // namespace
}  // namespace wr
