#include "platform/task_queue.hpp"

#include <algorithm>
#include <cstring>

#include "platform/guard.hpp"

namespace wr {

namespace {

// Game time is a sum of frame times in double precision; this tolerance lets a wait of
// 0.3 s end after exactly 18 frames although the sum and the float wait differ in their last
// bits. It is far below the shortest wait the game uses (0.00028 s).
constexpr double kDueTolerance = 1e-6;
// "The next frame in which game time advances."
constexpr double kNextFrame = 2 * kDueTolerance;

bool later(const auto& a, const auto& b) {  // heap order: earliest due, then earliest start
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

}  // namespace

std::size_t TaskQueue::MergeHash::operator()(const MergeKey& k) const {
    std::uint64_t dueBits = 0;
    std::memcpy(&dueBits, &k.due, sizeof dueBits);
    std::uint64_t h = k.owner.object;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.generation;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.slot;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.epoch;
    h = h * 0x9E3779B97F4A7C15ULL ^ reinterpret_cast<std::uintptr_t>(k.thunk);
    h = h * 0x9E3779B97F4A7C15ULL ^ dueBits;
    return static_cast<std::size_t>(h ^ (h >> 29u));
}

std::uint32_t TaskQueue::allocate() {
    if (!free_.empty()) {
        const std::uint32_t e = free_.back();
        free_.pop_back();
        return e;
    }
    entries_.emplace_back();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

void TaskQueue::release(std::uint32_t entry) {
    Entry& e = entries_[entry];
    e.steps.reset();
    e.thunk = nullptr;
    e.count = 0;
    free_.push_back(entry);
}

void TaskQueue::queue(std::uint32_t entry) { incoming_.push_back(entry); }

void TaskQueue::startDelayed(const Owner& owner, double now, float seconds, Thunk thunk) {
    const double due = now + static_cast<double>(seconds);
    const bool futureDue = due > now + kDueTolerance;
    // Only starts made at the same game time are looked up for merging (the starts of one
    // paused stretch); the index is dropped as soon as time moves on, so a running game pays
    // for a small map only.
    if (now != indexedAt_) {
        mergeable_.clear();
        indexedAt_ = now;
    }
    if (futureDue) {
        // Only a task not yet due can absorb a new start: both then resume in the same frame.
        auto it = mergeable_.find({owner, thunk, due});
        if (it != mergeable_.end()) {
            ++entries_[it->second].count;
            return;
        }
    }
    const std::uint32_t id = allocate();
    Entry& e = entries_[id];
    e.owner = owner;
    e.due = due;
    e.seq = nextSeq_++;
    e.thunk = thunk;
    e.count = 1;
    if (futureDue) mergeable_.emplace(MergeKey{owner, thunk, due}, id);
    queue(id);
}

void TaskQueue::startSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task) {
    if (!task) return;
    StepTask::Resume resume = StepTask::done();
    guarded(onFault_, [&] { return describe_(owner); }, [&] { resume = task->step(); });
    queueSteps(owner, now, std::move(task), resume);
}

void TaskQueue::queueSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task, StepTask::Resume resume) {
    if (resume.kind == StepTask::Resume::Kind::Done) return;
    const std::uint32_t id = allocate();
    Entry& e = entries_[id];
    e.owner = owner;
    e.due = now + (resume.kind == StepTask::Resume::Kind::NextFrame ? kNextFrame : static_cast<double>(resume.seconds));
    e.seq = nextSeq_++;
    e.steps = std::move(task);
    e.count = 1;
    queue(id);
}

void TaskQueue::runDue(double now) {
    while (!heap_.empty() && heap_.front().due <= now + kDueTolerance) {
        std::pop_heap(heap_.begin(), heap_.end(), [](const HeapItem& a, const HeapItem& b) { return later(a, b); });
        const std::uint32_t id = heap_.back().entry;
        heap_.pop_back();

        Entry& e = entries_[id];
        const Owner owner = e.owner;
        const Thunk thunk = e.thunk;
        const std::uint32_t count = e.count;
        std::unique_ptr<StepTask> steps = std::move(e.steps);
        release(id);  // before running: the continuation may start new tasks

        if (thunk) {
            for (std::uint32_t i = 0; i < count; ++i) {
                Component* c = resolve_(owner);
                if (!c) break;
                guarded(onFault_, [&] { return describe_(owner); }, [&] { thunk(*c); });
            }
        } else if (steps && resolve_(owner)) {
            StepTask::Resume resume = StepTask::done();
            guarded(onFault_, [&] { return describe_(owner); }, [&] { resume = steps->step(); });
            queueSteps(owner, now, std::move(steps), resume);
        }
    }

    for (const std::uint32_t id : incoming_) {
        heap_.push_back({entries_[id].due, entries_[id].seq, id});
        std::push_heap(heap_.begin(), heap_.end(), [](const HeapItem& a, const HeapItem& b) { return later(a, b); });
    }
    incoming_.clear();
    compactIfStale();
}

void TaskQueue::compactIfStale() {
    // Tasks of hidden or destroyed owners stay in the heap until their due time. Should they
    // pile up (a long pause while objects come and go), sweep them out.
    if (heap_.size() < compactAt_) return;
    std::vector<HeapItem> kept;
    kept.reserve(heap_.size());
    for (const HeapItem& item : heap_) {
        Entry& e = entries_[item.entry];
        if (resolve_(e.owner)) {
            kept.push_back(item);
        } else {
            if (e.thunk) mergeable_.erase({e.owner, e.thunk, e.due});
            release(item.entry);
        }
    }
    heap_.swap(kept);
    std::make_heap(heap_.begin(), heap_.end(), [](const HeapItem& a, const HeapItem& b) { return later(a, b); });
    compactAt_ = std::max<std::size_t>(4096, heap_.size() * 2);
}

std::size_t TaskQueue::pending() const {
    std::size_t n = 0;
    auto count = [&](std::uint32_t id) {
        const Entry& e = entries_[id];
        if (resolve_(e.owner)) n += e.count;
    };
    for (const HeapItem& item : heap_) count(item.entry);
    for (const std::uint32_t id : incoming_) count(id);
    return n;
}

void TaskQueue::clear() {
    entries_.clear();
    free_.clear();
    heap_.clear();
    incoming_.clear();
    mergeable_.clear();
    indexedAt_ = -1.0;
    compactAt_ = 4096;
}

}  // namespace wr
