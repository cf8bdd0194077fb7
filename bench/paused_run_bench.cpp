// The run scene paused for a long time and then resumed: does the pause build anything up,
// and what does the first stretch after it cost?
//
// Each round plays a fresh run (run_world.hpp) for a minute, timing every frame of its last
// 35 seconds, raises the flags of a fish bone and a heal just picked up, pauses it with
// Escape as a player would, holds it paused for --paused_minutes
// (default 60) simulated minutes at 60 frames a second, resumes it with Escape and times
// every frame of the next 35 seconds: the tasks started during the pause all come due in
// that stretch (the longest wait among them is the second transition's 30 s permission). It
// prints, per round, the pending tasks and queue entries, the heap before and after the
// pause, and the median, 99th percentile and worst frame of the stretch before the pause and
// of the one after it; the stretch before shows what a frame costs when nothing was paused
// (and how much a busy machine adds to a worst frame). Our goal: the worst frame after an
// hour's pause under 2 ms.
//
// Options:
//   --paused_minutes=N   length of the pause (default 60)
//   --rounds=N           how many fresh runs to pause and resume (default 5)
//   --data=DIR           another data folder (default: the source tree's data/)

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "run_world.hpp"
#include "state/shared_fields.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using wr::bench::framesFor;
using wr::bench::heapInUse;
using wr::bench::HeapUse;
using wr::bench::mib;
using wr::bench::RunWorld;

struct Snapshot {
    std::size_t pending = 0;
    std::size_t entries = 0;
    std::size_t objects = 0;
    HeapUse heap;
};

Snapshot snapshot(const RunWorld& w) {
    return {w.program->pendingTasks(), w.program->taskEntries(), w.liveObjects(), heapInUse()};
}

double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

constexpr double kStretchSeconds = 35.0;

// The processor time this thread has used, in microseconds: unlike the wall clock, it leaves
// out the time the thread waited while the system ran something else on its core.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Frame times of a timed stretch, in microseconds.
struct Times {
    double median = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
    long worstFrame = 0;  // which frame of the stretch, from 1
};
struct Stretch {
    Times wall, cpu;
};

Times summarise(std::vector<double> times) {
    Times t;
    const auto worst = std::max_element(times.begin(), times.end());
    t.worst = *worst;
    t.worstFrame = static_cast<long>(worst - times.begin()) + 1;
    std::sort(times.begin(), times.end());
    t.median = times[times.size() / 2];
    t.p99 = times[times.size() * 99 / 100];
    return t;
}

Stretch timeFrames(RunWorld& world, long n) {
    std::vector<double> wall, cpu;
    wall.reserve(static_cast<std::size_t>(n));
    cpu.reserve(static_cast<std::size_t>(n));
    for (long f = 1; f <= n; ++f) {
        const double c0 = threadCpuUs();
        const Clock::time_point t0 = Clock::now();
        world.frame();
        wall.push_back(us(Clock::now() - t0));
        cpu.push_back(threadCpuUs() - c0);
    }
    return {summarise(std::move(wall)), summarise(std::move(cpu))};
}

struct Round {
    Snapshot running, paused, resumed;
    Stretch before, after;
    double pausedFrameUs = 0.0;  // mean of the paused frames
};

Round playRound(int pausedMinutes) {
    Round r;
    RunWorld world(1);
    const long stretch = framesFor(kStretchSeconds);
    world.frames(framesFor(60.0) - stretch);
    r.before = timeFrames(world, stretch);
    r.running = snapshot(world);

    // As if a fish bone and a heal had just been picked up: their sounds' offs are started in
    // every tick until one runs, so they too pile up over the pause.
    shared(*world.program).tulangikan2.audiouang = true;
    shared(*world.program).efekhatipotion.audiohati = true;
    world.press(wr::Key::Escape);
    if (world.program->timeScale() != 0.0f) throw std::runtime_error("Escape did not pause the run");
    const long pausedFrames = framesFor(60.0 * pausedMinutes);
    const Clock::time_point p0 = Clock::now();
    world.frames(pausedFrames - 1);
    r.pausedFrameUs = us(Clock::now() - p0) / static_cast<double>(pausedFrames - 1);
    r.paused = snapshot(world);

    world.press(wr::Key::Escape);  // resumes; game time moves from the next frame on
    if (world.program->timeScale() != 1.0f) throw std::runtime_error("Escape did not resume the run");
    r.after = timeFrames(world, stretch);
    r.resumed = snapshot(world);
    return r;
}

int gPausedMinutes = 60;
int gRounds = 5;

void takeOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        constexpr std::string_view kData = "--data=";
        if (a.substr(0, kData.size()) == kData) {
            wr::bench::dataDir() = std::string(a.substr(kData.size()));
        } else if (!wr::bench::minutesOption(a, "paused_minutes", gPausedMinutes) &&
                   !wr::bench::minutesOption(a, "rounds", gRounds)) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            std::exit(2);
        }
    }
}

void printSnapshot(const char* when, const Snapshot& s) {
    std::printf("  %-26s %14zu %13zu %8zu %14zu %12zu %10.3f\n", when, s.pending, s.entries, s.objects, s.heap.arena,
                s.heap.mmapped, mib(s.heap.total()));
}

}  // namespace

int main(int argc, char** argv) {
    takeOptions(argc, argv);
    std::printf("Run scene paused %d simulated minutes (%ld frames) and resumed, %d rounds\n", gPausedMinutes,
                framesFor(60.0 * gPausedMinutes), gRounds);
    std::printf("heap = mallinfo2(): uordblks (arena in use) + hblkhd (mmapped blocks)\n");
    struct Worst {
        double beforeWall, beforeCpu, afterWall, afterCpu;
    };
    std::vector<Worst> worst;
    std::vector<double> pausedUs;  // the mean paused frame of each round
    for (int i = 1; i <= gRounds; ++i) {
        const Round r = playRound(gPausedMinutes);
        std::printf("\nround %d\n", i);
        std::printf("  %-26s %14s %13s %8s %14s %12s %10s\n", "", "pending tasks", "task entries", "objects",
                    "uordblks B", "hblkhd B", "heap MiB");
        printSnapshot("running 1 min, pausing", r.running);
        printSnapshot("paused, before resuming", r.paused);
        printSnapshot("35 s after resuming", r.resumed);
        std::printf("  heap over the pause: %+lld bytes\n",
                    static_cast<long long>(r.paused.heap.total()) - static_cast<long long>(r.running.heap.total()));
        std::printf("  paused frame (mean): %.2f us\n", r.pausedFrameUs);
        std::printf("  %-34s %10s %10s %10s %8s\n", "frames of 35 s, us", "median", "99th %", "worst", "at");
        auto line = [](const char* what, const Times& t) {
            std::printf("  %-34s %10.1f %10.1f %10.1f %8ld\n", what, t.median, t.p99, t.worst, t.worstFrame);
        };
        line("before the pause, wall clock", r.before.wall);
        line("before the pause, thread's CPU", r.before.cpu);
        line("after resuming, wall clock", r.after.wall);
        line("after resuming, thread's CPU", r.after.cpu);
        pausedUs.push_back(r.pausedFrameUs);
        worst.push_back({r.before.wall.worst, r.before.cpu.worst, r.after.wall.worst, r.after.cpu.worst});
    }
    auto report = [&](const char* what, auto pick) {
        std::vector<double> v;
        for (const auto& w : worst) v.push_back(pick(w));
        std::sort(v.begin(), v.end());
        std::printf("  %-34s %10.3f %10.3f\n", what, v[v.size() / 2] / 1000.0, v.back() / 1000.0);
    };
    std::printf("\nworst frame of a stretch, ms        median round  worst round\n");
    report("after resuming, wall clock", [](const Worst& w) { return w.afterWall; });
    report("after resuming, thread's CPU", [](const Worst& w) { return w.afterCpu; });
    report("before the pause, wall clock", [](const Worst& w) { return w.beforeWall; });
    report("before the pause, thread's CPU", [](const Worst& w) { return w.beforeCpu; });
    std::sort(pausedUs.begin(), pausedUs.end());
    std::printf("paused frame, mean of a round, us: median %.2f, range %.2f to %.2f\n", pausedUs[pausedUs.size() / 2],
                pausedUs.front(), pausedUs.back());
    std::printf("goal: the worst frame after resuming under 2 ms\n");
    return 0;
}
