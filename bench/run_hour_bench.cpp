// An hour of the run scene (run_world.hpp): does what it holds stay flat? The heap, live
// objects, pending tasks and task queue entries are sampled every 5 simulated minutes (and at
// 1 minute) and printed as a table with the frames per second of each stretch. The heap's
// spread from the 1-minute sample on (the first minute fills the world and the queue) must
// stay within 1 MB.
//
// Options:
//   --run_minutes=N   length of the run (default 60)
//   --data=DIR        another data folder (default: the source tree's data/)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "run_world.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using wr::bench::framesFor;
using wr::bench::heapInUse;
using wr::bench::HeapUse;
using wr::bench::mib;
using wr::bench::RunWorld;

int gMinutes = 60;

void takeOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        constexpr std::string_view kData = "--data=";
        if (a.substr(0, kData.size()) == kData) {
            wr::bench::dataDir() = std::string(a.substr(kData.size()));
        } else if (!wr::bench::minutesOption(a, "run_minutes", gMinutes)) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            std::exit(2);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    takeOptions(argc, argv);
    RunWorld world(1);
    std::printf("Run scene, %d simulated minutes at %ld frames a second, nothing pressed, hearts kept full\n", gMinutes,
                wr::bench::kFramesPerSecond);
    std::printf("heap = mallinfo2(): uordblks (arena in use) + hblkhd (mmapped blocks)\n\n");
    std::printf("%-8s %9s %14s %13s %8s %14s %12s %10s %10s\n", "minute", "frames", "pending tasks", "task entries",
                "objects", "uordblks B", "hblkhd B", "heap MiB", "frames/s");
    const HeapUse start = heapInUse();
    std::printf("%-8s %9d %14zu %13zu %8zu %14zu %12zu %10.3f %10s\n", "start", 0, world.program->pendingTasks(),
                world.program->taskEntries(), world.liveObjects(), start.arena, start.mmapped, mib(start.total()), "");

    std::vector<int> at{1};
    for (int m = 5; m <= gMinutes; m += 5) at.push_back(m);
    if (at.back() != gMinutes) at.push_back(gMinutes);
    long played = 0;
    std::size_t low = 0, high = 0;
    const Clock::time_point begin = Clock::now();
    Clock::time_point last = begin;
    for (const int m : at) {
        const long until = framesFor(60.0 * m);
        world.frames(until - played);
        const Clock::time_point now = Clock::now();
        const double fps = static_cast<double>(until - played) / std::chrono::duration<double>(now - last).count();
        played = until;
        last = now;
        const HeapUse h = heapInUse();
        if (m == 1) low = high = h.total();
        low = std::min(low, h.total());
        high = std::max(high, h.total());
        std::printf("%-8d %9ld %14zu %13zu %8zu %14zu %12zu %10.3f %10.0f\n", m, played, world.program->pendingTasks(),
                    world.program->taskEntries(), world.liveObjects(), h.arena, h.mmapped, mib(h.total()), fps);
    }
    const double wall = std::chrono::duration<double>(last - begin).count();
    std::printf(
        "\nwhole run: %.0f frames per second; heap from minute 1 on between %.3f and %.3f MiB: "
        "spread %zu bytes (%s 1 MB)\n",
        static_cast<double>(played) / wall, mib(low), mib(high), high - low, high - low <= 1000000 ? "within" : "OVER");
    return 0;
}
