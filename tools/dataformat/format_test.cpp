/*
 * Checks the canonical layout and the refusals of the parser through the two public functions,
 * parseData and canonical. The layout tests go through one helper that parses and prints, and
 * compare whole texts or line widths. The refusal test calls parseData directly and looks for a
 * fragment of the error.
 */
#include "format.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using wr::dataformat::canonical;
using wr::dataformat::parseData;

// EXPECT does not stop the helper: after a failed parse doc is still null and prints as such, so
// the caller's comparison fails as well.
std::string formatted(const std::string& text) {
    nlohmann::ordered_json doc;
    std::string error;
    EXPECT_TRUE(parseData(text, doc, error)) << error;
    return canonical(doc);
}

TEST(DataFormat, OneObjectPerLineKeysInTheirOrder) {
    const std::string text = R"({"scene":1,"objects":[{"name":"B","position":[1,2.5]},{"name":"A","tag":"x"}],
                                 "gravity":[0,-9.81]})";
    EXPECT_EQ(formatted(text),
              "{\n"
              "  \"scene\": 1,\n"
              "  \"objects\": [\n"
              "    {\"name\": \"B\", \"position\": [1, 2.5]},\n"
              "    {\"name\": \"A\", \"tag\": \"x\"}\n"
              "  ],\n"
              "  \"gravity\": [0, -9.81]\n"
              "}\n");
}

TEST(DataFormat, TooLongBreaksKeyPerLineAndInsideAgain) {
    // The states list sits at depth 4, where only width can break it. On one line it would take
    // 154 characters, so it is split, while its longer item needs 10 + 89 = 99 columns and stays
    // whole.
    const std::string states =
        R"([{"name": "stand", "pictures": ["a-very-long-picture-name-1"]},)"
        R"({"name": "run", "pictures": ["a-very-long-picture-name-2", "a-very-long-picture-name-3"]}])";
    const std::string text =
        R"({"objects": [{"name": "Cat", "animator": {"flags": ["lompat"], "states": )" + states + "}}]}";
    EXPECT_EQ(formatted(text),
              "{\n"
              "  \"objects\": [\n"
              "    {\n"
              "      \"name\": \"Cat\",\n"
              "      \"animator\": {\n"
              "        \"flags\": [\"lompat\"],\n"
              "        \"states\": [\n"
              "          {\"name\": \"stand\", \"pictures\": [\"a-very-long-picture-name-1\"]},\n"
              "          {\"name\": \"run\", \"pictures\": [\"a-very-long-picture-name-2\", "
              "\"a-very-long-picture-name-3\"]}\n"
              "        ]\n"
              "      }\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(DataFormat, LinesFitInOneHundredColumnsCountingTheComma) {
    // Padding the string to the width moves the object between one line and several.
    for (std::size_t pad = 80; pad < 95; ++pad) {
        // The object's line takes 4 of indent, 12 around the padding and 1 for the comma, so 93
        // gives exactly 110 columns and 94 is the first to break.
        const std::string text = R"({"objects": [{"name": ")" + std::string(pad, 'x') + R"("}, {"name": "y"}]})";
        const std::string out = formatted(text);
        std::size_t start = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos; start = end + 1, end = out.find('\n', start)) {
            const std::string line = out.substr(start, end - start);
            // A long string on a line of its own cannot be broken further, so only lines that hold
            // an object are measured.
            const bool breakable = line.find('{') != std::string::npos && line.size() > 1;
            if (breakable) {
                EXPECT_LE(line.size(), wr::dataformat::kWidth) << line;
            }
        }
        EXPECT_EQ(formatted(out), out) << "canonical text stays as it is";
    }
}

TEST(DataFormat, RefusesWhatWouldBeLostOrCannotBeRead) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // In the second text the third line is two spaces, a 2 and two commas; the second comma, at
    // column 5, is the one reported.
    const Case cases[] = {
        {R"({"name": "A", "name": "B"})", "\"name\" appears twice"},
        {"{\n  \"a\": [1,\n  2,,]}", "line 3, column 5"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json doc;
        std::string error;
        EXPECT_FALSE(parseData(c.text, doc, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    nlohmann::ordered_json doc;
    std::string error;
    // The brackets balance, so this is valid JSON and depth alone is the reason to refuse it.
    EXPECT_FALSE(parseData(std::string(100000, '[') + std::string(100000, ']'), doc, error));
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
}

}  // namespace
