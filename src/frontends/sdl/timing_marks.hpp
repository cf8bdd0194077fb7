#pragma once
// With WHISKER_RUN_TIMING set (to anything), each step of the desktop's start-up is written to
// the error stream as it ends, "timing: STEP N ms", in milliseconds since the desktop front
// end began, the last being "first frame presented"; at the end comes "timing: N frames run,
// M drawn". bench/window_bench reads them.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace wr::sdl {

class TimingMarks {
public:
    explicit TimingMarks(std::ostream& err) : err_(err) {
        const char* env = std::getenv("WHISKER_RUN_TIMING");
        on_ = env != nullptr && *env != '\0';
    }
    void mark(const char* step, bool when = true) const {
        if (!on_ || !when) return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun_).count();
        err_ << "timing: " << step << ' ' << std::round(ms * 10.0) / 10.0 << " ms" << std::endl;
    }
    void frames(std::uint64_t run, std::uint64_t drawn) const {
        if (on_) err_ << "timing: " << run << " frames run, " << drawn << " drawn" << std::endl;
    }

private:
    std::ostream& err_;
    std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
    bool on_ = false;
};

}  // namespace wr::sdl
