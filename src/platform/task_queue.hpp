#pragma once
// Delayed tasks in game time.
//
// A task belongs to one component and ends, unrun, when that component's object is hidden
// or destroyed: each component carries an epoch that hiding bumps, and a task only runs while
// its owner still resolves with the epoch it was started under, so ending a component's tasks
// costs nothing. Tasks live in a binary heap ordered by due time, then by start.
//
// A task resumes at the end of the first later frame whose game time has reached its due
// time; a task never resumes in the frame that started it. A paused game (time scale 0)
// holds every task.
//
// Tasks with the same owner, the same continuation and the same due time are kept as one
// entry with a count and run back to back: a component that starts one task per frame while
// the game is paused (game time standing still) thus adds nothing but a count.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/component.hpp"

namespace wr {

class TaskQueue {
public:
    using Thunk = void (*)(Component&);

    struct Owner {
        std::uint32_t object = 0;
        std::uint32_t generation = 0;
        std::uint16_t slot = 0;
        std::uint32_t epoch = 0;
        friend bool operator==(const Owner&, const Owner&) = default;
    };

    // Finds the owning component, or null once the task has ended (object gone or hidden
    // since the task started).
    using Resolver = std::function<Component*(const Owner&)>;
    // Names the owner in a fault message (called only when a task failed).
    using Describer = std::function<std::string(const Owner&)>;

    TaskQueue(const std::function<void(std::string_view)>& onFault, Resolver resolver, Describer describe)
        : onFault_(onFault), resolve_(std::move(resolver)), describe_(std::move(describe)) {}

    void startDelayed(const Owner& owner, double now, float seconds, Thunk thunk);
    // Runs the first step at once and queues the rest.
    void startSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task);

    // Runs every task due by `now`, in order of due time and then of start.
    void runDue(double now);

    void clear();
    // Tasks that will still run: merged starts counted one by one, ended ones left out.
    std::size_t pending() const;
    // Entries held (what the queue costs in memory): merged starts are one entry.
    std::size_t entries() const { return entries_.size() - free_.size(); }

private:
    struct Entry {
        Owner owner;
        double due = 0.0;
        std::uint64_t seq = 0;
        Thunk thunk = nullptr;
        std::unique_ptr<StepTask> steps;
        std::uint32_t count = 0;
    };
    struct HeapItem {
        double due;
        std::uint64_t seq;
        std::uint32_t entry;
    };
    struct MergeKey {
        Owner owner;
        Thunk thunk;
        double due;
        friend bool operator==(const MergeKey&, const MergeKey&) = default;
    };
    struct MergeHash {
        std::size_t operator()(const MergeKey& k) const;
    };

    std::uint32_t allocate();
    void release(std::uint32_t entry);
    void queue(std::uint32_t entry);
    void queueSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task, StepTask::Resume resume);
    void compactIfStale();

    const std::function<void(std::string_view)>& onFault_;
    Resolver resolve_;
    Describer describe_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<HeapItem> heap_;
    std::vector<std::uint32_t> incoming_;  // started since the last run; join the heap after it
    // Entries started at game time `indexedAt_`, by owner, continuation and due time. A due
    // task was started at an earlier time than now, so no entry here has run.
    std::unordered_map<MergeKey, std::uint32_t, MergeHash> mergeable_;
    double indexedAt_ = -1.0;
    std::uint64_t nextSeq_ = 0;
    std::size_t compactAt_ = 4096;
};

}  // namespace wr
