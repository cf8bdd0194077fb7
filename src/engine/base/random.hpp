#pragma once
// The game's random numbers: seedable and the same on every platform and library (the
// standard distributions are not), so a seeded scenario replays exactly.

#include <cstdint>

namespace wr {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed'cafe'f00dULL) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Uniform in [0, n); 0 when n <= 0.
    std::int32_t integer(std::int32_t n);
    // Uniform in [lo, hi], both ends included.
    float range(float lo, float hi);

private:
    std::uint32_t next();
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace wr
