#pragma once
// What the benchmarks share: the heap in use, and frames of simulated time.

#include <malloc.h>

#include <cstddef>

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

}  // namespace wr::bench
