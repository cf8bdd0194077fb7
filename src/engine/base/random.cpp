/*
 * Every draw advances one shared state, from which both whole numbers and floats are made. An
 * integer call may take several draws or, for n <= 0, none, so adding or reordering calls changes
 * what later ones get.
 */
#include "engine/base/random.hpp"

namespace wr {

// PCG32 (XSH RR), a small generator with good statistics.
void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t Random::integer(std::int32_t n) {
    if (n <= 0) return 0;
    // Lemire's multiply-and-reject: unbiased.
    const auto bound = static_cast<std::uint32_t>(n);
    std::uint64_t m = std::uint64_t{next()} * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound: for 3 it is 1, so only a low half of 0 is drawn again.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t{next()} * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(m >> 32u);
}

float Random::range(float lo, float hi) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const auto bits = next() >> 8u;
    const float u = static_cast<float>(bits) / 16777215.0f;
    return lo + (hi - lo) * u;
}

}  // namespace wr
