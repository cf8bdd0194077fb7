// The task queue on its own: the order tasks resume in when many owners start them at
// different waits (each owner's starts of one continuation and one wait are queued apart
// from the others'), merged starts, starts made by a continuation, and the sweep of ended
// tasks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/runtime/task_queue.hpp"

namespace wr::testing {
namespace {

struct Owned : Component {
    int id = 0;
};

struct Ran {
    int id;
    int tag;
    friend bool operator==(const Ran&, const Ran&) = default;
};

std::vector<Ran> gRan;
TaskQueue* gQueue = nullptr;
double gNow = 0.0;

template <int Tag>
void mark(Component& c) {
    gRan.push_back({static_cast<Owned&>(c).id, Tag});
}

// Starts itself again with no wait, for as long as it runs.
void again(Component& c) {
    mark<9>(c);
    gQueue->startDelayed({static_cast<std::uint32_t>(static_cast<Owned&>(c).id), 1, 0, 0}, gNow, 0.0f, &again);
}

struct World {
    std::map<std::uint32_t, Owned> owners;
    std::function<void(std::string_view)> onFault = [](std::string_view what) { ADD_FAILURE() << what; };
    TaskQueue queue{onFault,
                    [this](const TaskQueue::Owner& o) -> Component* {
                        auto it = owners.find(o.object);
                        return it == owners.end() ? nullptr : &it->second;
                    },
                    [](const TaskQueue::Owner& o) { return "owner " + std::to_string(o.object); }};

    World() {
        gRan.clear();
        gQueue = &queue;
        gNow = 0.0;
    }
    TaskQueue::Owner owner(int id) {
        owners[static_cast<std::uint32_t>(id)].id = id;
        return {static_cast<std::uint32_t>(id), 1, 0, 0};
    }
};

// Frames at 60 a second with a pause in the middle; in each, some owners start tasks of
// several waits, then the due ones run. What ran, frame by frame, must be what a plain sort
// gives: every start made before the frame (none resumes in the frame that started it)
// whose due time has come, by due time and then by start, the starts that share an owner, a
// continuation and a due time running together at the first one's place.
TEST(TaskQueue, ResumesByDueTimeThenStartAcrossOwnersAndWaits) {
    struct Start {
        int id, tag;
        float wait;
        int everyFrames;
        bool idempotent = false;  // its merged starts run once
    };
    const std::vector<Start> plan{{1, 0, 0.05f, 1}, {2, 1, 1.0f / 30.0f, 1}, {1, 2, 0.1f, 3, true},
                                  {3, 0, 0.05f, 2}, {2, 3, 0.0f, 5},         {3, 4, 0.3f, 1, true}};
    // Once as the starts come, once with each owner noting the stream of its last start for the
    // next: the notes of owners that start several tasks go stale at once, and those of
    // streams that ran dry point at streams reused by other owners.
    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "with stream notes" : "without");
        World w;
        std::map<int, std::uint32_t> note;  // 0 at first: another owner's stream soon
        struct Pending {
            double due;
            long seq;
            int id, tag;
            long count;
            bool idempotent;
        };
        std::vector<Pending> model;  // started in earlier frames
        std::vector<Pending> fresh;  // started in this one
        long seq = 0;
        double now = 0.0;
        for (int frame = 0; frame < 400; ++frame) {
            const bool paused = frame >= 100 && frame < 250;
            if (!paused) now += 1.0 / 60.0;
            for (const Start& s : plan) {
                if (frame % s.everyFrames != 0) continue;
                w.queue.startDelayed(w.owner(s.id), now, s.wait,
                                     s.tag == 0   ? &mark<0>
                                     : s.tag == 1 ? &mark<1>
                                     : s.tag == 2 ? &mark<2>
                                     : s.tag == 3 ? &mark<3>
                                                  : &mark<4>,
                                     s.idempotent ? TaskQueue::Repeat::Idempotent : TaskQueue::Repeat::Each,
                                     notes ? &note[s.id] : nullptr);
                const double due = now + static_cast<double>(s.wait);
                auto joins = [&](const Pending& p) {
                    return p.id == s.id && p.tag == s.tag && p.due == due && due > now + 1e-6;
                };
                if (auto old = std::find_if(model.begin(), model.end(), joins); old != model.end()) {
                    ++old->count;
                } else if (auto now_ = std::find_if(fresh.begin(), fresh.end(), joins); now_ != fresh.end()) {
                    ++now_->count;
                } else {
                    fresh.push_back({due, seq++, s.id, s.tag, 1, s.idempotent});
                }
            }
            std::vector<Pending> due;
            std::erase_if(model, [&](const Pending& p) {
                if (p.due > now + 1e-6) return false;
                due.push_back(p);
                return true;
            });
            std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
                return std::tie(a.due, a.seq) < std::tie(b.due, b.seq);
            });
            std::vector<Ran> expected;
            for (const Pending& p : due) {
                expected.insert(expected.end(), p.idempotent ? 1u : static_cast<std::size_t>(p.count), {p.id, p.tag});
            }

            gRan.clear();
            w.queue.runDue(now);
            ASSERT_EQ(gRan, expected) << "frame " << frame;
            model.insert(model.end(), fresh.begin(), fresh.end());
            fresh.clear();
            long pending = 0;
            for (const Pending& p : model) pending += p.count;
            ASSERT_EQ(w.queue.pending(), static_cast<std::size_t>(pending)) << "frame " << frame;
        }
    }
}

// A note of a stream that has since gone to another owner, continuation or wait (or ended,
// its owner hidden since) is not followed; the start finds its own stream.
TEST(TaskQueue, AStaleStreamNoteIsNotFollowed) {
    World w;
    std::uint32_t noteA = TaskQueue::kNoStream;
    std::uint32_t noteB = TaskQueue::kNoStream;
    w.queue.startDelayed(w.owner(1), 0.0, 0.5f, &mark<0>, TaskQueue::Repeat::Idempotent, &noteA);
    w.queue.runDue(0.0);
    w.queue.runDue(0.5);  // A's stream runs dry and is free for the next
    EXPECT_EQ(gRan, (std::vector<Ran>{{1, 0}}));
    w.queue.startDelayed(w.owner(2), 0.5, 0.5f, &mark<0>, TaskQueue::Repeat::Idempotent, &noteB);
    ASSERT_EQ(noteB, noteA) << "B took A's old stream";
    // While time stands still, A's start would join B's entry through the stale note.
    w.queue.startDelayed(w.owner(1), 0.5, 0.5f, &mark<0>, TaskQueue::Repeat::Idempotent, &noteA);
    EXPECT_NE(noteA, noteB);
    TaskQueue::Owner hiddenB = w.owner(2);
    hiddenB.epoch = 1;  // B hidden and shown again: its earlier start has ended
    std::uint32_t staleB = noteB;
    w.queue.startDelayed(hiddenB, 0.5, 0.5f, &mark<0>, TaskQueue::Repeat::Idempotent, &staleB);
    EXPECT_NE(staleB, noteB);
    w.queue.startDelayed(w.owner(1), 0.5, 0.25f, &mark<0>, TaskQueue::Repeat::Idempotent, &noteA);  // another wait
    EXPECT_EQ(w.queue.pending(), 4u);
    gRan.clear();
    w.queue.runDue(0.5);
    w.queue.runDue(0.75);
    EXPECT_EQ(gRan, (std::vector<Ran>{{1, 0}}));
    w.queue.runDue(1.0);
    EXPECT_EQ(gRan, (std::vector<Ran>{{1, 0}, {2, 0}, {1, 0}, {2, 0}}));
}

// A continuation that starts a task with no wait does not see it run in the same run, even
// while time stands still; the next run does.
TEST(TaskQueue, AStartMadeByAContinuationWaitsForTheNextRun) {
    World w;
    w.queue.startDelayed(w.owner(5), 0.0, 0.0f, &again);
    w.queue.runDue(0.0);  // the frame that started it
    EXPECT_TRUE(gRan.empty());
    for (int run = 1; run <= 4; ++run) {
        w.queue.runDue(0.0);
        EXPECT_EQ(gRan, (std::vector<Ran>{{5, 9}})) << "run " << run;
        gRan.clear();
    }
}

// Ended tasks (their owners gone) are swept out once many pile up; the others still run.
TEST(TaskQueue, EndedTasksAreSweptOutWhenTheyPileUp) {
    World w;
    const TaskQueue::Owner kept = w.owner(1);
    w.queue.startDelayed(kept, 0.0, 10.0f, &mark<0>);
    for (int id = 2; id < 40000; ++id) w.queue.startDelayed(w.owner(id), 0.0, 10.0f, &mark<1>);
    for (int id = 2; id < 40000; ++id) w.owners.erase(static_cast<std::uint32_t>(id));
    EXPECT_EQ(w.queue.pending(), 1u);
    w.queue.runDue(1.0);
    EXPECT_EQ(w.queue.entries(), 1u);
    w.queue.runDue(10.0);
    EXPECT_EQ(gRan, (std::vector<Ran>{{1, 0}}));
    EXPECT_EQ(w.queue.entries(), 0u);
}

}  // namespace
}  // namespace wr::testing
