#pragma once
// A peak limiter for the end of a mixer: 16-bit samples come out no louder than a decibel
// under full scale. It acts at once on a sample that would go over (no sample ever does) and
// lets go again with a time constant of 80 ms; below its threshold it leaves every sample exactly as it was.
// The sounds are levelled so that the game's mix stays under it; it is there for the moments
// no level foresaw.

#include <cstddef>
#include <cstdint>

namespace wr {

class PeakLimiter {
public:
    // The loudest sample that comes out: -1 dBFS.
    static constexpr int kCeiling = 29204;

    explicit PeakLimiter(int sampleRate, int channels = 2);

    // Limits `count` interleaved samples (`count` / channels frames) in place.
    void process(std::int16_t* samples, std::size_t count);
    // How far the level is held down now: 1 when it is not.
    double gain() const { return gain_; }

private:
    int channels_;
    double release_;  // share of the way back to 1 gone in one frame
    double gain_ = 1.0;
};

}  // namespace wr
