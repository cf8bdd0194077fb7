/*
 * Holds interleaved samples under a ceiling with one gain shared by all channels of a frame, so
 * their balance is kept. The gain lives on between calls, so a stream can be fed in blocks of
 * whole frames; samples left over at the end of a block pass unchanged.
 */
#include "engine/present/peak_limiter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wr {

namespace {
constexpr double kReleaseSeconds = 0.08;
// Closer than this to 1, the gain is 1: the limiter lets go completely.
constexpr double kLetGo = 1.0 - 1.0 / 65536.0;
}  // namespace

PeakLimiter::PeakLimiter(int sampleRate, int channels)
    : channels_(std::max(channels, 1)),
      release_(1.0 - std::exp(-1.0 / (kReleaseSeconds * static_cast<double>(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(std::int16_t* samples, std::size_t count) {
    const auto width = static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame + width <= count; frame += width) {
        int peak = 0;
        // Widened to int first: the absolute value of -32768 does not fit 16 bits.
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::abs(int{samples[frame + c]}));
        if (gain_ < 1.0) {
            gain_ += (1.0 - gain_) * release_;
            if (gain_ >= kLetGo) gain_ = 1.0;
        }
        // Checked after the release step, so a gain that has just risen is still held to this
        // frame's peak. A peak of 32768 gives 29204 / 32768, about 0.89.
        if (static_cast<double>(peak) * gain_ > kCeiling) gain_ = static_cast<double>(kCeiling) / peak;
        if (gain_ == 1.0) continue;
        for (std::size_t c = 0; c < width; ++c) {
            // Toward zero, so that the ceiling holds exactly.
            samples[frame + c] = static_cast<std::int16_t>(std::trunc(samples[frame + c] * gain_));
        }
    }
}

}  // namespace wr
