/*
 * Keeps a single count for both bracket kinds and does not match them against each other, so "[}"
 * is back at depth 0.
 */
#include "engine/base/json_nesting.hpp"

namespace wr {

std::optional<std::size_t> firstTooDeep(std::string_view text, std::size_t limit) {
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
            // With a limit of 2, "[[[" returns offset 2.
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only above zero, since a stray closing bracket would wrap the unsigned
            // count.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace wr
