#pragma once
// A 64-bit fingerprint of some texts (FNV-1a over each text's length and bytes), to tell
// whether two sets of files are the same. Not a secure hash: it tells apart data that was
// changed, not data made to collide.

#include <cstdint>
#include <string>
#include <string_view>

namespace wr {

class Fingerprint {
public:
    // Adds one text; "ab" then "c" differs from "a" then "bc".
    void add(std::string_view text);
    std::uint64_t value() const { return hash_; }

private:
    void addByte(unsigned char byte);
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// 16 lowercase hex digits.
std::string fingerprintText(std::uint64_t value);

}  // namespace wr
