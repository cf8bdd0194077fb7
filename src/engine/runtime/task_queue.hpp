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
// The tasks of one owner with one continuation and one wait form a stream: each start lands
// at its tail, due later than (or as late as) every start before it, so a stream is a queue
// in due order and only its first task needs a place in the heap. A component that starts a
// task in every tick (the run's spawners and enemies hold about 5,300 of them) thus costs a
// queue push to start and a pop from a heap of a few dozen streams to run.
//
// A start due at the same time as the last one of its stream (several starts while the game
// is paused, game time standing still) joins it as a count, run back to back: a pause adds
// nothing but a count. A task started as idempotent (its continuation has no further effect
// when run again straight after itself, as one that sets a flag to a fixed value) runs once
// for its whole count: an hour's pause then leaves one resume, not 216,000, for the frame it
// comes due in. It still counts as many pending tasks as were started.
//
// A starter may keep the id of the stream its last start joined and hand it to the next
// start: when that stream is still the one of the same owner, continuation and wait, the
// start goes there without looking the stream up, and a start that only adds to the count of
// the last one (every tick of a pause) costs a few comparisons.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/component.hpp"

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

    enum class Repeat : std::uint8_t {
        Each,        // every start runs the continuation
        Idempotent,  // starts merged into one entry run it once
    };
    // `stream`, when given, is the starter's note of the stream its last start joined (or
    // kNoStream): used when it still fits, and set to the stream this start joins.
    static constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
    void startDelayed(const Owner& owner, double now, float seconds, Thunk thunk, Repeat repeat = Repeat::Each,
                      std::uint32_t* stream = nullptr);
    // Runs the first step at once and queues the rest.
    void startSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task);

    // Runs every task due by `now`, in order of due time and then of start.
    void runDue(double now);

    void clear();
    // The earliest due time of a task waiting to run (some may have ended unrun since: the
    // time is then early, never late); none when nothing waits.
    std::optional<double> nextDue() const;
    // Tasks that will still run: merged starts counted one by one, ended ones left out.
    std::size_t pending() const;
    // Entries held (what the queue costs in memory): merged starts are one entry.
    std::size_t entries() const { return items_ + steps_.size() - freeSteps_.size(); }

private:
    // Starts of one stream that share a due time (one, or several made at one game time).
    struct Item {
        double due = 0.0;
        std::uint64_t seq = 0;  // the first start's
        std::uint32_t count = 0;
    };
    struct Stream {
        Owner owner;
        Thunk thunk = nullptr;
        std::uint32_t secondsBits = 0;
        Repeat repeat = Repeat::Each;
        std::vector<Item> ring;  // a ring buffer of `size` items from `head`
        std::size_t head = 0;
        std::size_t size = 0;
        bool queued = false;  // its first item is in the heap or waits in `incoming_`

        // The stream in use for these (a released one has no continuation).
        bool holds(const Owner& o, Thunk t, std::uint32_t bits, Repeat r) const {
            return thunk == t && t != nullptr && secondsBits == bits && repeat == r && owner == o;
        }

        Item& front() { return ring[head]; }
        Item& back() { return ring[(head + size - 1) % ring.size()]; }
        void push(const Item& item);
        void pop();
    };
    struct StreamKey {
        Owner owner;
        Thunk thunk;
        std::uint32_t secondsBits;
        Repeat repeat;
        friend bool operator==(const StreamKey&, const StreamKey&) = default;
    };
    struct StreamHash {
        std::size_t operator()(const StreamKey& k) const;
    };
    // A step-by-step task waiting to resume.
    struct StepEntry {
        Owner owner;
        std::unique_ptr<StepTask> task;
    };
    // What the heap holds: the first item of a stream, or a step task.
    static constexpr std::uint32_t kStepBit = 0x80000000u;
    struct HeapItem {
        double due;
        std::uint64_t seq;
        std::uint32_t id;  // a stream, or a step entry with kStepBit
    };

    // The stream of `key`, a new one when it has none.
    std::uint32_t streamFor(const StreamKey& key);
    void queue(const HeapItem& item);
    void queueStream(std::uint32_t stream);
    void releaseStream(std::uint32_t stream);
    // Runs the first task of the stream whose entry is on top of the heap.
    void runStreamFront(std::uint32_t stream);
    void dropTop();
    // Puts `item` in place of the heap's top entry.
    void replaceTop(const HeapItem& item);
    void runStep(std::uint32_t entry, double now);
    void queueSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task, StepTask::Resume resume);
    void compactIfStale();

    const std::function<void(std::string_view)>& onFault_;
    Resolver resolve_;
    Describer describe_;
    std::vector<Stream> streams_;
    std::vector<std::uint32_t> freeStreams_;
    std::unordered_map<StreamKey, std::uint32_t, StreamHash> streamIndex_;  // the streams in use
    std::vector<StepEntry> steps_;
    std::vector<std::uint32_t> freeSteps_;
    std::vector<HeapItem> heap_;
    // Started since the last run (or the first item of a stream that was): they join the heap
    // after the next run, so that no task resumes in the frame that started it.
    std::vector<HeapItem> incoming_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t barrier_ = 0;  // starts from this sequence number on wait for the next run
    std::size_t items_ = 0;      // items in all streams
    std::size_t compactAt_ = 16384;
};

}  // namespace wr
