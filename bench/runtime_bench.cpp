// Runtime benchmarks: the frame loop under a heavy load of delayed tasks, and the memory of a
// long pause.
//
//   BM_FrameWithTaskStarters/starters:1000/wait_ms:W
//       1,000 live objects, each starting one delayed task of W ms in every frame tick. After a
//       warm-up past the first wait, about 1,000 x 60 x W / 1000 tasks are pending (30,000 for
//       500 ms) and 1,000 resume in every frame. One iteration is one Program::frame at time
//       scale 1.
//
//   BM_PausedHour/starters:1000/minutes:M
//       The same scene (0.5 s wait), warmed up at time scale 1, then paused (time scale 0) for
//       M simulated minutes at 60 frames a second (216,000 frames for the default hour). The
//       heap and the pending task count are sampled along the way and printed as a table after
//       the benchmark report; they must stay flat. "Pending tasks" counts queue entries: the
//       starts of one component during the pause share one entry. The frames after unpausing,
//       one of which runs every task started during the pause, are timed too. These starters
//       count every resume, so each of the 216,000 starts a paused hour merges into one entry
//       must still run: this is the worst case of the queue, not the game's. The game's own
//       tasks that are started in every tick only set a flag and are started as idempotent
//       (one resume for a merged entry); paused_run_bench measures the run scene's pause.
//
// Options (besides the usual --benchmark_* ones):
//   --paused_minutes=N   length of the pause (default 60)
//   --skip_unpause       do not time the frame after the pause (it runs 1,000 x 60 x 60 x N
//                        task resumes in one frame)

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
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "support/test_components.hpp"

namespace {

using wr::Program;

constexpr int kStarters = 1000;

// A scene of `starters` objects, each with one taskstarter that starts a task of `wait`
// seconds in every frame tick.
std::string taskStarterScene(int starters, double wait) {
    std::string json = R"({ "scene": 0, "name": "taskstarters", "objects": [)";
    json.reserve(static_cast<std::size_t>(starters) * 100);
    for (int i = 0; i < starters; ++i) {
        if (i > 0) json += ',';
        json += "\n  { \"name\": \"S" + std::to_string(i) +
                R"(", "components": [ { "type": "taskstarter", "everyFrame": true, "wait": )" + std::to_string(wait) +
                " } ] }";
    }
    json += "\n] }\n";
    return json;
}

// A program on the test components with the task starter scene loaded (after one frame).
struct StarterWorld {
    wr::ComponentRegistry registry;
    wr::Catalog catalog;
    std::unique_ptr<Program> program;
    wr::FrameInput input;  // stays empty: nobody presses anything

    StarterWorld(int starters, double wait) {
        wr::registerTestComponents(registry);
        const wr::LoadReport r =
            wr::loadCatalogFromText({{"taskstarters.json", taskStarterScene(starters, wait)}}, {}, registry, catalog);
        if (!r.ok) throw std::runtime_error("bench scene does not load: " + r.error);
        program = std::make_unique<Program>(catalog, 1);
        program->frame(input);  // loads the scene
        if (program->objects().size() != static_cast<std::size_t>(starters)) {
            throw std::runtime_error("bench scene built the wrong number of objects");
        }
    }

    void frames(long n) {
        for (long i = 0; i < n; ++i) program->frame(input);
    }

    // Resumes seen so far by all starters.
    std::int64_t resumed() const {
        std::int64_t n = 0;
        for (const wr::Object& o : program->objects()) {
            if (const auto* t = o.get<wr::taskstarter>()) n += t->resumed;
        }
        return n;
    }
};

using wr::bench::framesFor;
using wr::bench::kFramesPerSecond;
using wr::bench::heapInUse;
using wr::bench::HeapUse;
using wr::bench::mib;

// ---------------------------------------------------------------------------------------
// One frame with 1,000 task starters running.

void BM_FrameWithTaskStarters(benchmark::State& state) {
    const int starters = static_cast<int>(state.range(0));
    const double wait = static_cast<double>(state.range(1)) / 1000.0;
    StarterWorld world(starters, wait);
    world.frames(framesFor(wait) + 2 * kFramesPerSecond);  // past the first wait: steady state

    const std::int64_t resumedBefore = world.resumed();
    const std::uint64_t framesBefore = world.program->frameCount();
    for (auto _ : state) {
        world.program->frame(world.input);
    }
    const auto measured = static_cast<double>(world.program->frameCount() - framesBefore);

    state.counters["objects"] = static_cast<double>(world.program->objects().size());
    state.counters["pending_tasks"] = static_cast<double>(world.program->taskEntries());
    state.counters["resumes_per_frame"] = measured > 0 ? static_cast<double>(world.resumed() - resumedBefore) / measured
                                                       : 0.0;
    state.counters["heap_MiB"] = mib(heapInUse().total());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithTaskStarters)
    ->ArgNames({"starters", "wait_ms"})
    ->Args({kStarters, 500})    // ~30,000 pending
    ->Args({kStarters, 2000})   // ~120,000 pending
    ->Args({kStarters, 10000})  // ~600,000 pending
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// ---------------------------------------------------------------------------------------
// A paused hour.

struct PauseSample {
    std::string when;
    long pausedFrames = 0;
    std::size_t pending = 0;
    HeapUse heap;
    double wallSeconds = 0.0;  // since the pause began
};

struct PauseReport {
    bool ran = false;
    int minutes = 0;
    std::vector<PauseSample> samples;
    double unpauseFrameSeconds = -1.0;  // the slowest frame after unpausing; < 0: not measured
    std::int64_t unpauseResumes = 0;    // task resumes in that frame
    long unpauseFrame = 0;              // which frame after unpausing it was
    std::size_t pendingAfterUnpause = 0;
};

int gPausedMinutes = 60;
bool gTimeUnpause = true;
PauseReport gPause;

void BM_PausedHour(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int starters = static_cast<int>(state.range(0));
    const int minutes = static_cast<int>(state.range(1));
    constexpr double kWait = 0.5;

    for (auto _ : state) {
        PauseReport report;
        report.samples.reserve(16);  // no allocation of ours between the samples
        report.ran = true;
        report.minutes = minutes;
        {
            StarterWorld world(starters, kWait);
            world.frames(framesFor(kWait) + 2 * kFramesPerSecond);  // running, past the first wait
            world.program->setTimeScale(0.0f);

            const Clock::time_point begin = Clock::now();
            long paused = 0;
            auto sample = [&](std::string when) {
                report.samples.push_back({std::move(when), paused, world.program->taskEntries(), heapInUse(),
                                          std::chrono::duration<double>(Clock::now() - begin).count()});
            };
            auto pauseUntil = [&](long frame) {
                world.frames(frame - paused);
                paused = frame;
            };

            sample("warmed up, pausing");
            pauseUntil(1);
            sample("1 frame");
            pauseUntil(framesFor(1.0));
            sample("1 s");
            for (int m = 1; m <= minutes; ++m) {
                pauseUntil(framesFor(60.0 * m));
                if (m == 1 || m % 10 == 0 || m == minutes) sample(std::to_string(m) + " min");
            }

            if (gTimeUnpause) {
                // The tasks started during the pause were merged into the entries started in
                // the last running frame; they all come due one wait after unpausing.
                world.program->setTimeScale(1.0f);
                for (long f = 0; f < framesFor(kWait) + 2; ++f) {
                    const std::int64_t before = world.resumed();
                    const Clock::time_point t0 = Clock::now();
                    world.program->frame(world.input);
                    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
                    if (took > report.unpauseFrameSeconds) {
                        report.unpauseFrameSeconds = took;
                        report.unpauseResumes = world.resumed() - before;
                        report.unpauseFrame = f + 1;
                    }
                }
                report.pendingAfterUnpause = world.program->taskEntries();
            }
        }
        const PauseSample& first = report.samples.front();
        const PauseSample& minute = report.samples[3];
        const PauseSample& last = report.samples.back();
        state.SetIterationTime(last.wallSeconds);  // the pause only, not the build or the unpause
        state.counters["tasks_warm"] = static_cast<double>(first.pending);
        state.counters["tasks_1min"] = static_cast<double>(minute.pending);
        state.counters["tasks_end"] = static_cast<double>(last.pending);
        state.counters["heap_warm_MiB"] = mib(first.heap.total());
        state.counters["heap_1min_MiB"] = mib(minute.heap.total());
        state.counters["heap_end_MiB"] = mib(last.heap.total());
        if (report.unpauseFrameSeconds >= 0.0) state.counters["unpause_worst_frame_s"] = report.unpauseFrameSeconds;
        state.counters["paused_frame_us"] =
            last.pausedFrames > 0 ? last.wallSeconds * 1e6 / static_cast<double>(last.pausedFrames) : 0.0;
        gPause = std::move(report);
    }
}

void printPauseReport(const PauseReport& r) {
    if (!r.ran) return;
    std::printf("\nPaused %d min: %d task starters (0.5 s wait), time scale 0, %ld frames a second\n", r.minutes,
                kStarters, kFramesPerSecond);
    std::printf("heap = mallinfo2(): uordblks (arena in use) + hblkhd (mmapped blocks)\n\n");
    std::printf("%-20s %10s %14s %14s %12s %12s %10s\n", "paused for", "frames", "pending tasks", "uordblks B",
                "hblkhd B", "heap MiB", "wall s");
    for (const PauseSample& s : r.samples) {
        std::printf("%-20s %10ld %14zu %14zu %12zu %12.2f %10.2f\n", s.when.c_str(), s.pausedFrames, s.pending,
                    s.heap.arena, s.heap.mmapped, mib(s.heap.total()), s.wallSeconds);
    }
    const PauseSample& first = r.samples.front();
    const PauseSample& last = r.samples.back();
    std::printf("\nchange over the pause: %+lld tasks, %+lld bytes uordblks, %+lld bytes hblkhd\n",
                static_cast<long long>(last.pending) - static_cast<long long>(first.pending),
                static_cast<long long>(last.heap.arena) - static_cast<long long>(first.heap.arena),
                static_cast<long long>(last.heap.mmapped) - static_cast<long long>(first.heap.mmapped));
    if (last.pausedFrames > 0) {
        std::printf("paused frame: %.2f us on average\n",
                    last.wallSeconds * 1e6 / static_cast<double>(last.pausedFrames));
    }
    if (r.unpauseFrameSeconds >= 0.0) {
        std::printf(
            "slowest frame after unpausing: frame %ld, %.3f s, %lld task resumes in it; "
            "%zu tasks pending %ld frames after unpausing\n",
            r.unpauseFrame, r.unpauseFrameSeconds, static_cast<long long>(r.unpauseResumes), r.pendingAfterUnpause,
            framesFor(0.5) + 2);
    }
}

// Takes this bench's own options out of argv; the rest go to Google Benchmark.
void takeOwnOptions(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--skip_unpause") {
            gTimeUnpause = false;
        } else if (!wr::bench::minutesOption(a, "paused_minutes", gPausedMinutes)) {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    takeOwnOptions(argc, argv);
    benchmark::RegisterBenchmark("BM_PausedHour", BM_PausedHour)
        ->ArgNames({"starters", "minutes"})
        ->Args({kStarters, gPausedMinutes})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printPauseReport(gPause);
    return 0;
}
