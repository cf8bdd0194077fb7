// The run scene of data/, headless, with the game's own components: how fast its frames go and
// whether what it holds (tasks, objects, heap) stays flat over a long run. Nobody presses
// anything, and the hearts are kept up (run_world.hpp).
//
//   BM_RunSceneTenMinutes/minutes:M
//       One run of M simulated minutes (default 10) at 60 frames a second, timed as a whole
//       (the scene load is not timed). Pending tasks, task queue entries, live objects and
//       the heap are sampled at 1, 5 and M minutes and printed as a table after the report,
//       with the frames per second of each stretch.
//
//   BM_RunSceneFrame
//       One iteration is one Program::frame of a run warmed up for a minute: frames per
//       second in a steady state.
//
//   BM_RunScenePausedFrame
//       The same, paused with Escape after the minute: what a paused frame costs.
//
// Options (besides the usual --benchmark_* ones):
//   --run_minutes=N   length of the long run (default 10)
//   --data=DIR        another data folder (default: the source tree's data/), to measure a
//                     changed run scene

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "run_world.hpp"

namespace {

using wr::Program;

using wr::bench::framesFor;
using wr::bench::heapInUse;
using wr::bench::HeapUse;
using wr::bench::kFramesPerSecond;
using wr::bench::mib;

using wr::bench::RunWorld;

// ---------------------------------------------------------------------------------------
// A long run.

struct RunSample {
    int minute = 0;
    long frames = 0;
    std::size_t pendingTasks = 0;
    std::size_t taskEntries = 0;
    std::size_t objects = 0;
    HeapUse heap;
    double wallSeconds = 0.0;  // since the run began
    double stretchFps = 0.0;   // frames per second since the sample before
};

struct RunReport {
    bool ran = false;
    int minutes = 0;
    HeapUse heapAtStart;
    std::size_t objectsAtStart = 0;
    std::vector<RunSample> samples;
};

int gRunMinutes = 10;
RunReport gRun;

void BM_RunSceneTenMinutes(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int minutes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RunReport report;
        report.ran = true;
        report.minutes = minutes;
        report.samples.reserve(8);  // no allocation of ours between the samples
        RunWorld world(1);
        report.heapAtStart = heapInUse();
        report.objectsAtStart = world.liveObjects();

        std::vector<int> at{1, 5, minutes};
        std::erase_if(at, [minutes](int m) { return m > minutes; });
        const Clock::time_point begin = Clock::now();
        long played = 0;
        double lastWall = 0.0;
        long lastFrames = 0;
        int previous = 0;
        for (const int m : at) {
            if (m == previous) continue;
            previous = m;
            const long until = framesFor(60.0 * m);
            world.frames(until - played);
            played = until;
            const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
            RunSample s;
            s.minute = m;
            s.frames = played;
            s.pendingTasks = world.program->pendingTasks();
            s.taskEntries = world.program->taskEntries();
            s.objects = world.liveObjects();
            s.heap = heapInUse();
            s.wallSeconds = wall;
            s.stretchFps = wall > lastWall ? static_cast<double>(played - lastFrames) / (wall - lastWall) : 0.0;
            report.samples.push_back(s);
            lastWall = wall;
            lastFrames = played;
        }
        const RunSample& last = report.samples.back();
        state.SetIterationTime(last.wallSeconds);
        state.counters["frames_per_s"] = static_cast<double>(last.frames) / last.wallSeconds;
        state.counters["tasks_end"] = static_cast<double>(last.pendingTasks);
        state.counters["entries_end"] = static_cast<double>(last.taskEntries);
        state.counters["objects_end"] = static_cast<double>(last.objects);
        state.counters["heap_end_MiB"] = mib(last.heap.total());
        gRun = std::move(report);
    }
}

void printRunReport(const RunReport& r) {
    if (!r.ran) return;
    std::printf("\nRun scene, %d simulated minutes at %ld frames a second, nothing pressed, hearts kept full\n",
                r.minutes, kFramesPerSecond);
    std::printf("heap = mallinfo2(): uordblks (arena in use) + hblkhd (mmapped blocks)\n\n");
    std::printf("%-8s %9s %14s %13s %8s %14s %12s %10s %8s %12s\n", "minute", "frames", "pending tasks", "task entries",
                "objects", "uordblks B", "hblkhd B", "heap MiB", "wall s", "frames/s");
    std::printf("%-8s %9d %14s %13s %8zu %14zu %12zu %10.2f %8s %12s\n", "start", 0, "", "", r.objectsAtStart,
                r.heapAtStart.arena, r.heapAtStart.mmapped, mib(r.heapAtStart.total()), "", "");
    for (const RunSample& s : r.samples) {
        std::printf("%-8d %9ld %14zu %13zu %8zu %14zu %12zu %10.2f %8.2f %12.0f\n", s.minute, s.frames, s.pendingTasks,
                    s.taskEntries, s.objects, s.heap.arena, s.heap.mmapped, mib(s.heap.total()), s.wallSeconds,
                    s.stretchFps);
    }
    const RunSample& last = r.samples.back();
    std::printf("\nwhole run: %.0f frames per second (%.2f us a frame)\n",
                static_cast<double>(last.frames) / last.wallSeconds,
                last.wallSeconds * 1e6 / static_cast<double>(last.frames));
}

// ---------------------------------------------------------------------------------------
// One frame in a steady state.

void BM_RunSceneFrame(benchmark::State& state) {
    RunWorld world(1);
    world.frames(framesFor(60.0));
    for (auto _ : state) world.frame();
    state.counters["objects"] = static_cast<double>(world.liveObjects());
    state.counters["pending_tasks"] = static_cast<double>(world.program->pendingTasks());
    state.counters["task_entries"] = static_cast<double>(world.program->taskEntries());
    state.counters["heap_MiB"] = mib(heapInUse().total());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// One paused frame: the same warmed-up run, paused with Escape as a player would. Game time
// stands still, so no physics step runs; the frame's ticks, buttons and the task starts that
// pile up while paused remain (paused_run_bench measures an hour of them).
void BM_RunScenePausedFrame(benchmark::State& state) {
    RunWorld world(1);
    world.frames(framesFor(60.0));
    world.press(wr::Key::Escape);
    if (world.program->timeScale() != 0.0f) throw std::runtime_error("Escape did not pause the run");
    for (auto _ : state) world.frame();
    state.counters["pending_tasks"] = static_cast<double>(world.program->pendingTasks());
    state.counters["task_entries"] = static_cast<double>(world.program->taskEntries());
}
BENCHMARK(BM_RunScenePausedFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// Takes this bench's own options out of argv; the rest go to Google Benchmark.
void takeOwnOptions(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        constexpr std::string_view kData = "--data=";
        if (a.substr(0, kData.size()) == kData) {
            wr::bench::dataDir() = std::string(a.substr(kData.size()));
        } else if (!wr::bench::minutesOption(a, "run_minutes", gRunMinutes)) {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    takeOwnOptions(argc, argv);
    benchmark::RegisterBenchmark("BM_RunSceneTenMinutes", BM_RunSceneTenMinutes)
        ->ArgNames({"minutes"})
        ->Args({gRunMinutes})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRunReport(gRun);
    return 0;
}
