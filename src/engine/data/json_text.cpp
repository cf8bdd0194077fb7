/*
 * Scans raw text for nesting that is too deep and for repeated keys, and turns byte offsets into
 * lines and columns for messages. The scans do not check the grammar, so finding nothing does not
 * mean that the text is valid JSON.
 */
#include "engine/data/json_text.hpp"

#include <set>
#include <vector>

#include "engine/base/json_nesting.hpp"

namespace wr {

// Columns count bytes, so a two-byte UTF-8 character moves the column by two. In "a\nbc" offset 3
// is column 2. An offset past the end gives the place just after the last byte.
TextPlace placeOf(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPlace p;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::optional<TextPlace> tooDeep(std::string_view text, std::size_t limit) {
    if (const std::optional<std::size_t> at = firstTooDeep(text, limit)) return placeOf(text, *at);
    return std::nullopt;
}

std::optional<RepeatedKey> repeatedKey(std::string_view text) {
    // One set of keys per open object; lists hold none.
    std::vector<std::set<std::string_view>> open;
    // Grows and shrinks together with open, so the last entries of both describe the innermost
    // bracket.
    std::vector<bool> isObject;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over an escaped character so that \" does not end the string; a backslash
                // at the very end takes i past the size, which the next test catches.
                if (text[i] == '\\') ++i;
            }
            if (i >= text.size()) return std::nullopt;  // the parser reports the open string
            std::size_t next = i + 1;
            while (next < text.size() &&
                   (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' || text[next] == '\r')) {
                ++next;
            }
            // A string is a key only when a colon follows it directly inside an object; other
            // strings are values and may repeat.
            if (next < text.size() && text[next] == ':' && !isObject.empty() && isObject.back()) {
                const std::string_view key = text.substr(start, i - start);
                // The set holds views into the text, and a key is copied only when reported. In
                // {"a":1,"a":2} the place is that of offset 7, the second key's opening quote.
                if (!open.back().insert(key).second) return RepeatedKey{std::string(key), placeOf(text, start - 1)};
            }
        } else if (c == '{' || c == '[') {
            isObject.push_back(c == '{');
            open.emplace_back();
        } else if ((c == '}' || c == ']') && !open.empty()) {
            isObject.pop_back();
            open.pop_back();
        }
    }
    return std::nullopt;
}

std::string describe(TextPlace p) { return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column); }

}  // namespace wr
