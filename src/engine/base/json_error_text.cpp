/*
 * Splits a parser message into the words before the bad token, the token and the words after it.
 * Each piece is bounded on its own, so a huge token cannot crowd out what the parser expected.
 */
#include "engine/base/json_error_text.hpp"

#include "engine/base/excerpt.hpp"

namespace wr {

namespace {

constexpr std::size_t kLongestWords = 200;

bool plainAscii(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) return false;
    }
    return true;
}

std::string ownWords(std::string_view text) {
    // Short printable ASCII stays bare; a newline, a byte from 0x7f up or too great a length
    // brings the quotes and escapes of an excerpt.
    if (plainAscii(text) && text.size() <= kLongestWords) return std::string(text);
    return excerpt(text, kLongestWords);
}

}  // namespace

std::string jsonErrorText(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    constexpr std::string_view kLastRead = "last read: '";
    const auto at = what.find(kLastRead);
    if (at == std::string_view::npos) return ownWords(what);
    const std::string_view before = what.substr(0, at);
    std::string_view rest = what.substr(at + kLastRead.size());
    // The token may hold quotes itself: it ends at the last "'" before "; expected", or at
    // the last "'" of all.
    std::string_view after;
    if (const auto expected = rest.rfind("'; expected "); expected != std::string_view::npos) {
        // Skips the token's closing quote but keeps the semicolon: abc'; expected ']' gives the
        // token abc and the tail ; expected ']'.
        after = rest.substr(expected + 1);
        rest = rest.substr(0, expected);
    } else if (!rest.empty() && rest.back() == '\'') {
        rest.remove_suffix(1);
    }
    return ownWords(before) + "last read: " + excerpt(rest) + ownWords(after);
}

}  // namespace wr
