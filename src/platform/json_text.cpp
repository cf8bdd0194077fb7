/*
 * Finds places in JSON text by scanning characters, without parsing it: an offset becomes a line
 * and column, and nesting beyond a limit is reported at the bracket that went too deep.
 */
#include "platform/json_text.hpp"

namespace wr {

TextPlace placeOf(std::string_view text, std::size_t offset) {
    // An offset past the end gives the place just after the last character.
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
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, `[[[` is reported at its third bracket.
            if (++depth > limit) return placeOf(text, i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string describe(TextPlace p) { return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column); }

}  // namespace wr
