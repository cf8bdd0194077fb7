/*
 * Each text goes in as its length in eight bytes, then its own bytes, all folded into one running
 * state, so the order of the add calls matters.
 */
#include "engine/base/fingerprint.hpp"

namespace wr {

void Fingerprint::addByte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001b3ull;
}

void Fingerprint::add(std::string_view text) {
    auto length = static_cast<std::uint64_t>(text.size());
    // Low byte first by shifting, so the result does not depend on the machine's byte order.
    for (int i = 0; i < 8; ++i, length >>= 8) addByte(static_cast<unsigned char>(length & 0xff));
    for (const char c : text) addByte(static_cast<unsigned char>(c));
}

std::string fingerprintText(std::uint64_t value) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kHex[value & 0xf];
    return out;
}

}  // namespace wr
