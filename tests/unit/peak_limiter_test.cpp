// The limiter after the desktop's mixer: nothing comes out above -1 dBFS, what stays under it
// comes out untouched, and a loud moment holds the level down only briefly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/present/peak_limiter.hpp"

namespace wr {
namespace {

constexpr int kRate = 44100;

// A stereo sine of `seconds` at `peak`, the right side at `rightShare` of the left.
std::vector<std::int16_t> sine(double seconds, double peak, double rightShare = 1.0) {
    std::vector<std::int16_t> out;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = peak * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / kRate);
        out.push_back(static_cast<std::int16_t>(std::lround(v)));
        out.push_back(static_cast<std::int16_t>(std::lround(v * rightShare)));
    }
    return out;
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int{s[i]}));
    return peak;
}

void limitInBuffers(PeakLimiter& limiter, std::vector<std::int16_t>& s, std::size_t buffer = 512) {
    for (std::size_t at = 0; at < s.size(); at += buffer)
        limiter.process(s.data() + at, std::min(buffer, s.size() - at));
}

TEST(PeakLimiter, QuietSignalsPassUntouchedAndLoudOnesStayUnderTheCeiling) {
    struct Case {
        double peak;
        bool touched;
    };
    for (const Case c : {Case{10000, false}, Case{29000, false}, Case{30000, true}, Case{32767, true}}) {
        SCOPED_TRACE(c.peak);
        const std::vector<std::int16_t> in = sine(0.5, c.peak);
        std::vector<std::int16_t> out = in;
        PeakLimiter limiter(kRate);
        limitInBuffers(limiter, out);
        EXPECT_EQ(out != in, c.touched);
        EXPECT_LE(peakOf(out), PeakLimiter::kCeiling);
        if (c.touched) {
            EXPECT_GE(peakOf(out), PeakLimiter::kCeiling - 200) << "held at the ceiling, not far under";
        }
    }
}

TEST(PeakLimiter, BothSidesAreHeldDownAlikeAndLetGoSoonAfter) {
    // A loud burst on the left only, then a quiet tone.
    std::vector<std::int16_t> s = sine(0.1, 32767, 0.5);
    const std::size_t burstEnd = s.size();
    const std::vector<std::int16_t> quiet = sine(1.5, 8000);
    s.insert(s.end(), quiet.begin(), quiet.end());
    const std::vector<std::int16_t> in = s;
    PeakLimiter limiter(kRate);
    limitInBuffers(limiter, s);

    // The right side is turned down as much as the left, so the sound does not lean over.
    for (std::size_t i = 0; i + 1 < burstEnd; i += 2) {
        if (std::abs(int{in[i]}) < 1000) continue;
        const double left = static_cast<double>(s[i]) / in[i];
        const double right = static_cast<double>(s[i + 1]) / in[i + 1];
        EXPECT_NEAR(left, right, 0.02) << "frame " << i / 2;
    }
    // A second later the quiet tone is exactly as it was.
    const std::size_t later = burstEnd + 2 * kRate;
    EXPECT_EQ(limiter.gain(), 1.0);
    EXPECT_TRUE(std::equal(s.begin() + static_cast<long>(later), s.end(), in.begin() + static_cast<long>(later)));
    EXPECT_LT(peakOf(s, burstEnd, burstEnd + 2 * 441), 8000) << "just after the burst it is still held down";
}

}  // namespace
}  // namespace wr
