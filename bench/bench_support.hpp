#pragma once
// What the benchmarks share: the heap in use, and frames of simulated time.

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace wr::bench {

inline constexpr long kFramesPerSecond = 60;

inline long framesFor(double seconds) { return static_cast<long>(seconds * kFramesPerSecond + 0.5); }

struct HeapUse {
    std::size_t arena = 0;    // bytes in use in the malloc arena (mallinfo2().uordblks)
    std::size_t mmapped = 0;  // bytes in blocks malloc took straight from mmap (large vectors)
    std::size_t total() const { return arena + mmapped; }
};

inline HeapUse heapInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return {mi.uordblks, mi.hblkhd};
}

inline double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// A bench's own "--name=N" option with N at least 1: true when `arg` is it (N then in `out`);
// a smaller N stops the bench with a message.
inline bool minutesOption(std::string_view arg, std::string_view name, int& out) {
    const std::string prefix = "--" + std::string(name) + "=";
    if (arg.substr(0, prefix.size()) != prefix) return false;
    out = std::atoi(std::string(arg.substr(prefix.size())).c_str());
    if (out < 1) {
        std::fprintf(stderr, "--%s must be at least 1\n", std::string(name).c_str());
        std::exit(2);
    }
    return true;
}

}  // namespace wr::bench
