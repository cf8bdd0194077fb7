// The runtime's lifecycle and frame order: wake and start steps, contacts, ticks, delayed
// tasks, hiding, destroying and scene loads.

#include <algorithm>

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "program_fixture.hpp"
#include "state/save_keys.hpp"
#include "engine/runtime/sound.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

using Lifecycle = ProgramFixture;

// Counts, in the store, the destroyed steps of its kind; its tick notes that it ran.
class lastword : public Component {
public:
    static constexpr std::string_view typeName = "lastword";
    static void describe(TypeBuilder<lastword>&) {}
    void destroyed() override {
        Store& store = game().store();
        store.set(SaveKey<std::int32_t>{"lastwords"}, store.get(SaveKey<std::int32_t>{"lastwords"}, 0) + 1);
    }
};

std::ptrdiff_t at(const std::vector<std::string>& log, const std::string& line) {
    const auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : it - log.begin();
}

TEST_F(Lifecycle, SceneLoadWakesEverythingThenStartsEverythingBeforeTheFirstTick) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "A", "components": [{"type": "probe", "ticks": true}]},
        {"name": "B", "components": [{"type": "probe", "ticks": true}]},
        {"name": "Hidden", "active": false, "components": [{"type": "probe", "ticks": true}]}]})");
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:wake", "B:wake", "A:start", "B:start", "A:tick", "B:tick"}));

    // A hidden object wakes and starts when first shown, before its own first tick.
    named("Hidden").show();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Hidden:wake"}));
    frames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Hidden:start", "A:tick", "B:tick", "Hidden:tick"}));

    // Hiding and showing again runs neither step a second time.
    named("Hidden").hide();
    named("Hidden").show();
    frames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:tick", "B:tick", "Hidden:tick"}));
}

TEST_F(Lifecycle, ContactsComeBeforeTicksAndTasksAfterThemInDueOrder) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "A", "components": [{"type": "probe", "ticks": true}]},
        {"name": "Late", "components": [{"type": "taskstarter", "wait": 0.03, "atStart": true}]},
        {"name": "Early", "components": [{"type": "taskstarter", "wait": 0.02, "atStart": true}]},
        {"name": "Early2", "components": [{"type": "taskstarter", "wait": 0.02, "atStart": true}]}]})");
    takeLog();
    next.contacts.push_back({named("A"), true, "musuh"});
    frames(1);  // game time 1/30: all three are due; the earliest due first, then by start
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"A:begin musuh", "A:tick", "Early:resumed", "Early2:resumed", "Late:resumed"}));
}

TEST_F(Lifecycle, SpawnedCopyWakesAtOnceAndStartsBeforeItsFirstTick) {
    startTestData(0);
    takeLog();
    call("Spawner", "spawner", "Spawn");  // during the input of the next frame
    frames(1);
    const auto log = takeLog();
    ASSERT_GE(at(log, "Blob:wake"), 0);
    EXPECT_LT(at(log, "Blob:wake"), at(log, "Blob:start"));
    EXPECT_LT(at(log, "Blob:start"), at(log, "Blob:tick"));
    EXPECT_LT(at(log, "A:tick"), at(log, "Blob:tick")) << "copies tick after the objects built before them";

    const Object blob = comp<spawner>("Spawner").last;
    EXPECT_EQ(blob.position(), (Vec3{3, 4, -5}));
    EXPECT_EQ(named("BlobEye").position(), (Vec3{3.5f, 4.5f, -5})) << "children keep their local position";
    EXPECT_EQ(blob.get<taskstarter>()->started, 1) << "the copy's start step ran";
}

TEST_F(Lifecycle, CopySpawnedDuringTicksHasItsFirstTickInTheNextFrame) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "S", "components": [{"type": "spawner", "what": "blob", "everyFrame": true}]}]})",
               {{"blob.json", R"({"objects": [{"name": "Blob", "components": [{"type": "probe", "ticks": true}]}]})"}});
    // Frame 1 (the load) spawned one copy during the ticks: it woke at once, nothing more.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Blob:wake"}));
    frames(1);
    // The spawner ticks first: the next copy wakes before the first copy's first tick.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Blob:start", "Blob:wake", "Blob:tick"}));
}

TEST_F(Lifecycle, HidingEndsTasksStopsSoundAndHidesChildren) {
    startTestData(0);
    const Object parent = named("Parent");
    const Object child = named("Child");
    auto& tasks = comp<taskstarter>("Child");
    ASSERT_TRUE(child.sound()->playing) << "a sound object shown at load plays";
    const auto starts = child.sound()->starts;

    call("Child", "taskstarter", "Start");
    frames(1);
    parent.hide();
    EXPECT_FALSE(child.active());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.sound()->playing);
    frames(30);
    parent.show();  // shown again before the task was due: it still never runs
    EXPECT_EQ(child.sound()->starts, starts + 1) << "showing plays the sound from the start";
    frames(60);
    EXPECT_EQ(tasks.started, 1);
    EXPECT_EQ(tasks.resumed, 0);

    child.show();  // already shown: nothing changes
    EXPECT_EQ(child.sound()->starts, starts + 1);
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndTheEarliestRequestWins) {
    startTestData(0);
    const Object b = named("B");
    call("Killer", "destroyer", "DestroyLater");  // in 1 s
    frames(1);
    EXPECT_TRUE(b.alive());
    call("Killer", "destroyer", "DestroyNow");  // earlier: wins
    takeLog();
    frames(1);
    EXPECT_GE(at(takeLog(), "B:tick"), 0) << "B still ticks in the frame of the request";
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(b.name(), "") << "a handle to a destroyed object reads as empty";
    b.setActive(true);  // and does nothing
    EXPECT_TRUE(program->findByName("B").empty());
}

TEST_F(Lifecycle, LaterDestroyRequestDoesNotPostponeAnEarlierOne) {
    startTestData(0);
    const Object b = named("B");
    call("Killer", "destroyer", "DestroyLater");  // in 1 s
    frames(1);
    comp<destroyer>("Killer").delay = 5.0f;
    call("Killer", "destroyer", "DestroyLater");  // in 5 s: ignored
    frames(58);
    EXPECT_TRUE(b.alive());
    frames(2);
    EXPECT_FALSE(b.alive());
}

TEST_F(Lifecycle, SceneLoadTakesEffectAfterTheFrameWithFieldsSetAfterTheRequest) {
    startTestData(0);
    call("Loader", "loader", "Load");  // requests 1, then sets time scale 0.5 and TEST.go
    takeLog();
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 0) << "the requesting frame ends in the old scene";
    EXPECT_GE(at(takeLog(), "A:tick"), 0);
    frames(1);
    EXPECT_EQ(program->sceneIndex(), 1);
    EXPECT_EQ(comp<startwatcher>("Watcher").seenGo, "after-request");
    EXPECT_EQ(comp<startwatcher>("Watcher").seenScale, 0.5f);
    EXPECT_TRUE(program->findByName("A").empty()) << "the old scene's objects are gone";
    EXPECT_EQ(program->taskEntries(), 0u);
}

TEST_F(Lifecycle, AComponentHasALastWordWhenItsObjectIsDestroyedOrItsSceneUnloaded) {
    registry.add<lastword>();
    startScene(R"({"scene": 4, "objects": [
        {"name": "Kept", "components": [{"type": "lastword"}]},
        {"name": "Parent", "components": [{"type": "lastword"}]},
        {"name": "Child", "parent": "Parent", "components": [{"type": "lastword"}]},
        {"name": "Asleep", "active": false, "components": [{"type": "lastword"}]}]})");
    const SaveKey<std::int32_t> words{"lastwords"};
    program->destroy(named("Parent"), 0.0);
    frames(1);
    EXPECT_EQ(program->store().get(words, 0), 2) << "the parent and its child";
    program->requestScene(4);  // the same scene again: the old one is unloaded first
    frames(1);
    EXPECT_EQ(program->store().get(words, 0), 3) << "one more for Kept; Asleep never started";

    // Closing the program at exit has them speak too, and then writes the store.
    const int before = persisted;
    program->close();
    EXPECT_EQ(program->store().get(words, 0), 6) << "Kept, Parent and Child of the loaded scene";
    EXPECT_EQ(persisted, before + 1);
}

TEST_F(Lifecycle, PausedTimeHoldsTasksPhysicsAndTimedDestroysWhileTicksAndInputGoOn) {
    startTestData(0);
    call("Tasks", "taskstarter", "Start");        // 0.5 s
    call("Killer", "destroyer", "DestroyLater");  // B in 1 s
    call("Time", "timekeeper", "Apply");          // time scale 0 from the next frame on
    frames(1);
    const double paused = program->time();
    const auto ticks = comp<probe>("A").tickCount;
    takeLog();

    next.keys.press(Key::Space);  // the button mapped to Space still works
    frames(600);
    EXPECT_EQ(program->time(), paused);
    EXPECT_EQ(program->frameTime(), 0.0f);
    EXPECT_EQ(comp<probe>("A").tickCount, ticks + 600);
    EXPECT_EQ(comp<taskstarter>("Tasks").resumed, 0);
    EXPECT_TRUE(named("B").alive());
    EXPECT_EQ(at(takeLog(), "A:poke"), 0);

    call("Time", "timekeeper", "Normal");
    frames(31);
    EXPECT_EQ(comp<taskstarter>("Tasks").resumed, 1);
    frames(30);
    EXPECT_FALSE(named("B").alive());
}

// A task of 0.00028 s started in a frame resumes at the end of the next frame in which game
// time advances; a tick that starts one per frame until the first resumes therefore runs two
// or three times, by the time scale at the end of the first frame.
TEST_F(Lifecycle, ShortTaskResumesOnlyAfterGameTimeAdvances) {
    struct Case {
        bool pauseInFirstFrame;
        int credits;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.pauseInFirstFrame ? "paused at the end of the first frame" : "running");
        startTestData(0);
        call("Credit", "crediter", "Arm");
        if (c.pauseInFirstFrame) call("Time", "timekeeper", "Apply");
        frames(1);
        EXPECT_EQ(comp<crediter>("Credit").credits, 1);
        if (c.pauseInFirstFrame) call("Time", "timekeeper", "Normal");  // in the next frame, as the score does
        frames(1);
        EXPECT_EQ(comp<crediter>("Credit").credits, 2);
        frames(5);
        EXPECT_EQ(comp<crediter>("Credit").credits, c.credits);
        EXPECT_TRUE(comp<crediter>("Credit").can);
    }
}

TEST_F(Lifecycle, ButtonsRunTheirBindingsInOrderOnlyWhenShownAndInteractable) {
    startTestData(0);
    takeLog();
    next.clicks.push_back(named("Btn"));
    next.clicks.push_back(named("Locked"));
    frames(1);
    auto log = takeLog();
    EXPECT_EQ(at(log, "A:poke"), 0);
    EXPECT_EQ(at(log, "B:poke"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:poke"), 1) << "a button that is not interactable does nothing";

    named("Btn").hide();
    next.keys.press(Key::Space);
    next.clicks.push_back(named("Btn"));
    frames(1);
    log = takeLog();
    EXPECT_EQ(at(log, "A:poke"), -1) << "a hidden button does nothing";
}

TEST_F(Lifecycle, StepTaskRunsOnceAtStartThenOncePerFrameThatAdvancesTime) {
    startTestData(0);
    call("Stepper", "stepper", "Run");
    frames(1);
    auto& s = comp<stepper>("Stepper");
    EXPECT_EQ(s.steps, 1);
    call("Time", "timekeeper", "Apply");
    frames(1);  // time still advanced in this frame
    EXPECT_EQ(s.steps, 2);
    frames(10);  // paused
    EXPECT_EQ(s.steps, 2);
    call("Time", "timekeeper", "Normal");
    frames(5);
    EXPECT_EQ(s.steps, 3);
}

TEST_F(Lifecycle, PausedTaskStartedEveryFrameDoesNotGrowTheQueueAndAllRun) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "T", "components": [{"type": "taskstarter", "wait": 0.5, "everyFrame": true}]},
        {"name": "Time", "components": [{"type": "timekeeper", "scale": 0}]}]})");
    call("Time", "timekeeper", "Apply");
    frames(1);
    const std::size_t before = program->taskEntries();
    frames(5000);
    EXPECT_EQ(program->taskEntries(), before);
    auto& t = comp<taskstarter>("T");
    const int startedWhilePaused = t.started;
    call("Time", "timekeeper", "Normal");
    frames(31);
    EXPECT_GE(t.resumed, startedWhilePaused - 2) << "every start still resumes";
}

// Starts an idempotent task of 0.5 s in every tick whose continuation, for the test's sake,
// counts its runs (a real one only sets a flag, so running it once or many times back to back
// cannot be told apart).
class latchstarter : public Component {
public:
    static constexpr std::string_view typeName = "latchstarter";
    static void describe(TypeBuilder<latchstarter>&) {}
    int started = 0;
    int runs = 0;
    void tick() override {
        ++started;
        startIdempotentTask<&latchstarter::Latch>(0.5f);
    }

private:
    void Latch() { ++runs; }
};

// Each start made while time runs resumes on its own; the starts of a pause resume once, in
// the frame they all come due, yet count one by one as pending until then.
TEST_F(Lifecycle, IdempotentStartsOfAPauseResumeOnceWhileRunningStartsEachResume) {
    registry.add<latchstarter>();
    startScene(R"({"scene": 0, "objects": [
        {"name": "L", "components": [{"type": "latchstarter"}]},
        {"name": "Time", "components": [{"type": "timekeeper", "scale": 0}]}]})");
    auto& l = comp<latchstarter>("L");
    frames(89);  // 90 ticks; the first 60 starts have come due
    EXPECT_EQ(l.runs, 60);
    EXPECT_EQ(program->pendingTasks(), 30u);

    call("Time", "timekeeper", "Apply");
    frames(1);  // time still moves in this frame; its start takes in the paused ones
    const int runsAtPause = l.runs;
    const std::size_t entries = program->taskEntries();
    frames(5000);
    EXPECT_EQ(l.runs, runsAtPause);
    EXPECT_EQ(program->taskEntries(), entries);
    EXPECT_EQ(program->pendingTasks(), 30u + 5000u) << "merged starts still count one by one";

    call("Time", "timekeeper", "Normal");
    frames(1);  // the time scale changes after this frame's ticks; time moves from the next
    const int before = l.runs;
    frames(29);  // the 29 entries started before the pausing frame
    EXPECT_EQ(l.runs, before + 29);
    frames(1);  // the pausing frame's entry, with the 5,001 starts merged into it
    EXPECT_EQ(l.runs, before + 30);
    frames(60);  // every start since, one by one
    EXPECT_EQ(l.runs, before + 90);
    EXPECT_EQ(program->pendingTasks(), 30u);
}

const Program* gLatchProgram = nullptr;  // whose frames a twolatch notes

// Starts two idempotent tasks in every tick, of two continuations and two waits; notes the
// frame each one resumes in.
class twolatch : public Component {
public:
    static constexpr std::string_view typeName = "twolatch";
    static void describe(TypeBuilder<twolatch>&) {}
    std::vector<std::uint64_t> longRuns, shortRuns;
    void tick() override {
        startIdempotentTask<&twolatch::Long>(0.5f);
        startIdempotentTask<&twolatch::Short>(0.25f);
    }

private:
    void Long() { longRuns.push_back(gLatchProgram->frameCount()); }
    void Short() { shortRuns.push_back(gLatchProgram->frameCount()); }
};

// Over a pause in which the object is hidden and shown again, each stream's merged starts
// resume once in the frame they come due, and the starts made before the hiding never do.
TEST_F(Lifecycle, IdempotentStartsOfTwoTasksResumeOnceEachAcrossAHidingInAPause) {
    registry.add<twolatch>();
    startScene(R"({"scene": 0, "objects": [
        {"name": "L", "components": [{"type": "twolatch"}]},
        {"name": "Time", "components": [{"type": "timekeeper", "scale": 0}]}]})");
    auto& l = comp<twolatch>("L");
    gLatchProgram = program.get();
    frames(9);                            // frames 2 to 10
    call("Time", "timekeeper", "Apply");  // in frame 11, paused from frame 12 on
    frames(100);
    named("L").hide();  // ends every start so far
    frames(1);
    named("L").show();
    frames(100);                           // frames 112 to 211: game time stands still
    call("Time", "timekeeper", "Normal");  // in frame 212; time moves from frame 213 on
    frames(60);                            // to frame 271
    ASSERT_EQ(program->frameCount(), 271u);
    // The pause's merged starts come due 15 and 30 frames of moving time on, and the starts
    // since, one a frame, in the frames after.
    const auto everyFrame = [](std::uint64_t from, std::uint64_t to) {
        std::vector<std::uint64_t> out;
        for (std::uint64_t f = from; f <= to; ++f) out.push_back(f);
        return out;
    };
    EXPECT_EQ(l.shortRuns, everyFrame(227, 271));
    EXPECT_EQ(l.longRuns, everyFrame(242, 271));
    EXPECT_EQ(program->pendingTasks(), 15u + 30u);
}

TEST_F(Lifecycle, ExceptionFromGameCodeIsReportedAndTheFrameGoesOn) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "Bad", "components": [{"type": "thrower", "failing": true}, {"type": "probe", "ticks": true}]},
        {"name": "Good", "components": [{"type": "probe", "ticks": true}]}]})");
    std::vector<std::string> faults;
    program->onFault = [&](std::string_view f) { faults.emplace_back(f); };
    takeLog();
    frames(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Bad:tick", "Good:tick", "Bad:tick", "Good:tick"}));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "object \"Bad\", component \"thrower\", tick failed: thrown on purpose");
}

TEST_F(Lifecycle, EveryFaultNamesItsObjectComponentAndStep) {
    struct Case {
        const char* failIn;
        const char* message;
    };
    const Case cases[] = {
        {"start", "object \"T\", component \"thrower\", start failed: thrown on purpose"},
        {"contact", "object \"T\", component \"thrower\", contact begin failed: thrown on purpose"},
        {"task", "object \"T\", component \"thrower\", delayed task failed: thrown on purpose"},
        {"action", "object \"T\", component \"thrower\", button action \"Fail\" failed: thrown on purpose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIn);
        reset();
        ASSERT_TRUE(loadCatalogFromText({{"scene.json", std::string(R"({"scene": 0, "objects": [
            {"name": "T", "components": [{"type": "thrower", "failIn": ")") +
                                                            c.failIn + R"("}]}]})"}},
                                        {}, registry, catalog)
                        .ok);
        std::vector<std::string> faults;
        program = std::make_unique<Program>(catalog, 7);
        program->onFault = [&](std::string_view f) { faults.emplace_back(f); };
        frames(1);
        if (std::string_view(c.failIn) == "contact") next.contacts.push_back({named("T"), true, "any"});
        if (std::string_view(c.failIn) == "action") call("T", "thrower", "Fail");
        frames(10);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], c.message);
    }
}

TEST_F(Lifecycle, AnimationPicksTheFirstStateThatAppliesAndPacesItsPicturesByGameTime) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "Cat", "animator": {"flags": ["lompat"], "states": [
            {"name": "stand", "whenPaused": true, "pictures": ["stand"]},
            {"name": "jump", "when": {"lompat": true}, "pictures": ["jump"]},
            {"name": "run", "pictures": ["run1", "run2"], "fps": 10}]}},
        {"name": "Time", "components": [{"type": "timekeeper", "scale": 0}]}]})");
    const Object cat = named("Cat");
    EXPECT_EQ(cat.picture(), "run1");
    frames(6);  // 0.1167 s of game time: the second picture
    EXPECT_EQ(cat.picture(), "run2");
    cat.setFlag("lompat", true);
    EXPECT_EQ(cat.picture(), "jump");
    call("Time", "timekeeper", "Apply");
    frames(2);
    EXPECT_EQ(cat.picture(), "stand") << "a paused world shows the standing pose";
}

TEST_F(Lifecycle, SameScenarioTwiceGivesTheSameState) {
    auto runOnce = [&] {
        startTestData(2);
        for (int i = 0; i < 240; ++i) {
            if (i % 50 == 0) call("Hero", "pusher", "Push");
            frames(1);
        }
        return std::make_pair(named("Hero").position(), takeLog());
    };
    const auto first = runOnce();
    const auto second = runOnce();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

TEST_F(Lifecycle, StoreIsPersistedAtTheEndOfFramesThatChangedItAndAtSceneSwitch) {
    startTestData(0);
    const int atStart = persisted;
    call("Saver", "saver", "WriteInt");
    frames(1);
    EXPECT_EQ(persisted, atStart + 1);
    EXPECT_EQ(program->store().getInt("probe", 0), 7);
    call("Saver", "saver", "WriteSame");  // the same value again: no write
    frames(3);
    EXPECT_EQ(persisted, atStart + 1);
    call("Saver", "saver", "WriteFloat");
    call("Loader", "loader", "Load");
    frames(1);
    EXPECT_EQ(persisted, atStart + 2);
}

}  // namespace
}  // namespace wr::testing
