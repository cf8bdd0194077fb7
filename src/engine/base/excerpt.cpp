#include "engine/base/excerpt.hpp"

#include <cstdint>

namespace wr {

namespace {

// The length of the valid UTF-8 character at the start of `s`, or 0 when its first byte does
// not start one (a stray continuation byte, an overlong form, a surrogate, above U+10FFFF,
// or cut short).
std::size_t utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        if (lead == 0xe0) lo = 0xa0;  // overlong
        if (lead == 0xed) hi = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        if (lead == 0xf0) lo = 0x90;  // overlong
        if (lead == 0xf4) hi = 0x8f;  // above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xbf) return 0;
    }
    return n;
}

void hexByte(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// The shown form of the character at the start of `s`; `used` is how many bytes it took,
// `width` how many characters it shows as.
std::string shownCharacter(std::string_view s, std::size_t& used, std::size_t& width) {
    std::string out;
    const auto first = static_cast<unsigned char>(s[0]);
    const std::size_t n = utf8Length(s);
    used = n == 0 ? 1 : n;
    switch (first) {
        case '"': out = "\\\""; break;
        case '\\': out = "\\\\"; break;
        case '\n': out = "\\n"; break;
        case '\r': out = "\\r"; break;
        case '\t': out = "\\t"; break;
        default:
            if (n == 0 || first < 0x20 || first == 0x7f) {
                hexByte(out, first);
            } else if (n == 2 && first == 0xc2 && static_cast<unsigned char>(s[1]) < 0xa0) {
                hexByte(out, first);  // C1 controls, U+0080 to U+009F
                hexByte(out, static_cast<unsigned char>(s[1]));
            } else {
                out = std::string(s.substr(0, n));
                width = 1;
                return out;
            }
    }
    width = out.size();
    return out;
}

}  // namespace

std::string excerpt(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t used = 0;
        std::size_t width = 0;
        const std::string piece = shownCharacter(text.substr(i), used, width);
        if (shown + width > limit) break;
        out += piece;
        shown += width;
        i += used;
    }
    out += '"';
    if (i < text.size()) out += "\u2026 (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string excerptWord(std::string_view text, std::size_t limit) {
    bool plain = !text.empty() && text.size() <= limit;
    for (std::size_t i = 0; plain && i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            plain = c > 0x20 && c < 0x7f && c != '"' && c != '\\';
            ++i;
            continue;
        }
        const std::size_t n = utf8Length(text.substr(i));
        plain = n != 0 && !(c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0);
        i += n;
    }
    return plain ? std::string(text) : excerpt(text, limit);
}

}  // namespace wr
