#include "engine/runtime/task_queue.hpp"

#include <algorithm>
#include <cstring>

#include "engine/base/guard.hpp"
#include "engine/runtime/game_time.hpp"

namespace wr {

namespace {

constexpr double kDueTolerance = kTimeTolerance;  // a task is due this close to its time
// "The next frame in which game time advances."
constexpr double kNextFrame = 2 * kDueTolerance;

bool later(const auto& a, const auto& b) {  // heap order: earliest due, then earliest start
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

constexpr auto kLater = [](const auto& a, const auto& b) { return later(a, b); };

std::uint32_t bitsOf(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A slot of `slots` for a new entry: the last one freed, or a new one at the end.
template <class T>
std::uint32_t takeSlot(std::vector<T>& slots, std::vector<std::uint32_t>& freed) {
    if (freed.empty()) {
        slots.emplace_back();
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    const std::uint32_t id = freed.back();
    freed.pop_back();
    return id;
}

}  // namespace

std::size_t TaskQueue::StreamHash::operator()(const StreamKey& k) const {
    std::uint64_t h = k.owner.object;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.generation;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.slot;
    h = h * 0x9E3779B97F4A7C15ULL ^ k.owner.epoch;
    h = h * 0x9E3779B97F4A7C15ULL ^ reinterpret_cast<std::uintptr_t>(k.thunk);
    h = h * 0x9E3779B97F4A7C15ULL ^ k.secondsBits;
    h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(k.repeat);
    return static_cast<std::size_t>(h ^ (h >> 29u));
}

void TaskQueue::Stream::push(const Item& item) {
    if (size == ring.size()) {  // full: unroll into a ring twice as large
        std::vector<Item> grown(std::max<std::size_t>(8, ring.size() * 2));
        for (std::size_t i = 0; i < size; ++i) grown[i] = ring[(head + i) % ring.size()];
        ring.swap(grown);
        head = 0;
    }
    ring[(head + size) % ring.size()] = item;
    ++size;
}

void TaskQueue::Stream::pop() {
    head = (head + 1) % ring.size();
    --size;
}

void TaskQueue::queue(const HeapItem& item) {
    if (item.seq >= barrier_) {
        incoming_.push_back(item);
    } else {
        heap_.push_back(item);
        std::push_heap(heap_.begin(), heap_.end(), kLater);
    }
}

void TaskQueue::queueStream(std::uint32_t stream) {
    Stream& s = streams_[stream];
    const Item& first = s.front();
    s.queued = true;
    queue({first.due, first.seq, stream});
}

void TaskQueue::releaseStream(std::uint32_t stream) {
    Stream& s = streams_[stream];
    streamIndex_.erase({s.owner, s.thunk, s.secondsBits, s.repeat});
    s.head = 0;
    s.size = 0;
    s.queued = false;
    s.thunk = nullptr;
    freeStreams_.push_back(stream);  // keeps its ring for the next stream
}

std::uint32_t TaskQueue::streamFor(const StreamKey& key) {
    auto [it, added] = streamIndex_.try_emplace(key, 0u);
    if (added) {
        const std::uint32_t id = takeSlot(streams_, freeStreams_);
        Stream& s = streams_[id];
        s.owner = key.owner;
        s.thunk = key.thunk;
        s.secondsBits = key.secondsBits;
        s.repeat = key.repeat;
        it->second = id;
    }
    return it->second;
}

void TaskQueue::startDelayed(const Owner& owner, double now, float seconds, Thunk thunk, Repeat repeat,
                             std::uint32_t* stream) {
    const double due = now + static_cast<double>(seconds);
    const std::uint32_t bits = bitsOf(seconds);
    // Every stream in use is the index's one for its owner, continuation and wait.
    std::uint32_t id = stream ? *stream : kNoStream;
    if (id >= streams_.size() || !streams_[id].holds(owner, thunk, bits, repeat)) {
        id = streamFor({owner, thunk, bits, repeat});
        if (stream) *stream = id;
    }
    Stream& s = streams_[id];
    // Only a start not yet due joins the last one: both then resume in the same frame.
    if (s.size > 0 && s.back().due == due && due > now + kDueTolerance) {
        ++s.back().count;
        return;
    }
    s.push({due, nextSeq_++, 1});
    ++items_;
    if (!s.queued) queueStream(id);
}

void TaskQueue::startSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task) {
    if (!task) return;
    StepTask::Resume resume = StepTask::done();
    guarded(
        onFault_, [&] { return describe_(owner); }, [&] { resume = task->step(); });
    queueSteps(owner, now, std::move(task), resume);
}

void TaskQueue::queueSteps(const Owner& owner, double now, std::unique_ptr<StepTask> task, StepTask::Resume resume) {
    if (resume.kind == StepTask::Resume::Kind::Done) return;
    const std::uint32_t id = takeSlot(steps_, freeSteps_);
    steps_[id] = {owner, std::move(task)};
    const double due =
        now + (resume.kind == StepTask::Resume::Kind::NextFrame ? kNextFrame : static_cast<double>(resume.seconds));
    queue({due, nextSeq_++, id | kStepBit});
}

void TaskQueue::runStreamFront(std::uint32_t stream) {
    Stream& s = streams_[stream];
    const Item item = s.front();
    s.pop();
    --items_;
    const Owner owner = s.owner;
    const Thunk thunk = s.thunk;
    const std::uint32_t runs = s.repeat == Repeat::Idempotent ? 1 : item.count;
    // Its next start takes its place before the continuation runs, which may start more: in
    // the heap, where the stream's entry still is on top, or among those started since.
    if (s.size > 0) {
        const Item& next = s.front();
        if (next.seq < barrier_) {
            replaceTop({next.due, next.seq, stream});
        } else {
            dropTop();
            queueStream(stream);
        }
    } else {
        dropTop();
        s.queued = false;
    }
    for (std::uint32_t i = 0; i < runs; ++i) {
        Component* c = resolve_(owner);
        if (!c) break;
        guarded(
            onFault_, [&] { return describe_(owner); }, [&] { thunk(*c); });
    }
    if (streams_[stream].size == 0 && streams_[stream].thunk == thunk) releaseStream(stream);
}

void TaskQueue::runStep(std::uint32_t entry, double now) {
    const Owner owner = steps_[entry].owner;
    std::unique_ptr<StepTask> task = std::move(steps_[entry].task);
    freeSteps_.push_back(entry);  // before running: the task may start new ones
    if (!resolve_(owner)) return;
    StepTask::Resume resume = StepTask::done();
    guarded(
        onFault_, [&] { return describe_(owner); }, [&] { resume = task->step(); });
    queueSteps(owner, now, std::move(task), resume);
}

std::optional<double> TaskQueue::nextDue() const {
    std::optional<double> due;
    if (!heap_.empty()) due = heap_.front().due;
    for (const HeapItem& item : incoming_) {
        if (!due || item.due < *due) due = item.due;
    }
    return due;
}

void TaskQueue::dropTop() {
    std::pop_heap(heap_.begin(), heap_.end(), kLater);
    heap_.pop_back();
}

void TaskQueue::replaceTop(const HeapItem& item) {
    // Down from the top to where it belongs, as a pop and a push would leave it.
    const std::size_t n = heap_.size();
    std::size_t at = 0;
    for (;;) {
        std::size_t child = 2 * at + 1;
        if (child >= n) break;
        if (child + 1 < n && later(heap_[child], heap_[child + 1])) ++child;  // the earlier one
        if (!later(item, heap_[child])) break;
        heap_[at] = heap_[child];
        at = child;
    }
    heap_[at] = item;
}

void TaskQueue::runDue(double now) {
    while (!heap_.empty() && heap_.front().due <= now + kDueTolerance) {
        const std::uint32_t id = heap_.front().id;
        if ((id & kStepBit) != 0) {
            dropTop();
            runStep(id & ~kStepBit, now);
        } else {
            runStreamFront(id);  // takes its entry off the top, or puts the stream's next there
        }
    }

    for (const HeapItem& item : incoming_) {
        heap_.push_back(item);
        std::push_heap(heap_.begin(), heap_.end(), kLater);
    }
    incoming_.clear();
    barrier_ = nextSeq_;
    compactIfStale();
}

void TaskQueue::compactIfStale() {
    // Tasks of hidden or destroyed owners stay in their streams until they come due. Should
    // they pile up (a long pause while objects come and go), sweep them out.
    if (entries() < compactAt_) return;
    std::vector<std::uint32_t> gone;
    for (const auto& [key, id] : streamIndex_) {
        if (!resolve_(key.owner)) gone.push_back(id);
    }
    std::vector<bool> dropped(streams_.size(), false);
    for (const std::uint32_t id : gone) {
        items_ -= streams_[id].size;
        releaseStream(id);
        dropped[id] = true;
    }
    auto keep = [&](const HeapItem& item) {
        if ((item.id & kStepBit) == 0) return !dropped[item.id];
        const std::uint32_t entry = item.id & ~kStepBit;
        if (resolve_(steps_[entry].owner)) return true;
        steps_[entry].task.reset();
        freeSteps_.push_back(entry);
        return false;
    };
    std::erase_if(heap_, [&](const HeapItem& item) { return !keep(item); });
    std::erase_if(incoming_, [&](const HeapItem& item) { return !keep(item); });
    std::make_heap(heap_.begin(), heap_.end(), kLater);
    compactAt_ = std::max<std::size_t>(16384, entries() * 2);
}

std::size_t TaskQueue::pending() const {
    std::size_t n = 0;
    for (const auto& [key, id] : streamIndex_) {
        if (!resolve_(key.owner)) continue;
        const Stream& s = streams_[id];
        for (std::size_t i = 0; i < s.size; ++i) n += s.ring[(s.head + i) % s.ring.size()].count;
    }
    for (const StepEntry& e : steps_) {
        if (e.task && resolve_(e.owner)) ++n;
    }
    return n;
}

void TaskQueue::clear() {
    streams_.clear();
    freeStreams_.clear();
    streamIndex_.clear();
    steps_.clear();
    freeSteps_.clear();
    heap_.clear();
    incoming_.clear();
    barrier_ = nextSeq_;
    items_ = 0;
    compactAt_ = 16384;
}

}  // namespace wr
