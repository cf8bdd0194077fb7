/*
 * Gives the test components their behaviour and describes them to the runtime. Each acts from its
 * wake, start, tick or contact step or from a named action, and leaves its trace in the log, in
 * its own public members or in the program itself. The describe functions attach names to those
 * members and actions, and can add a check that turns down an unsuitable object.
 * registerTestComponents adds all of the types to one registry, together with the table of shared
 * class-level fields, so a new component needs a line there as well.
 */
#include "support/test_components.hpp"

#include <stdexcept>

#include "engine/runtime/registry.hpp"
#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

// An object named "cat" that wakes logs "cat:wake".
void probe::note(const std::string& what) const { game().log(object().name() + ":" + what); }
void probe::wake() { note("wake"); }
void probe::start() { note("start"); }
void probe::tick() {
    // Counted even when `ticks` is off, so ticks can be counted without filling the log.
    ++tickCount;
    if (ticks) note("tick");
}
void probe::contactBegin(const Contact& c) {
    ++contacts;
    // Holds just the latest tag; the log line below keeps the earlier ones.
    lastTag = c.tag;
    note("begin " + c.tag);
}
void probe::contactEnd(const Contact& c) { note("end " + c.tag); }
void probe::Poke() { note("poke"); }

void taskstarter::start() {
    if (atStart) begin();
}
void taskstarter::tick() {
    if (everyFrame) begin();
}
void taskstarter::Start() { begin(); }
// Both steps and the action come through here, so `started` counts them together. It goes up at
// once and `resumed` only after `wait`: the difference is the number of tasks that have not
// resumed.
void taskstarter::begin() {
    ++started;
    startTask<&taskstarter::Resumed>(wait);
}
void taskstarter::Resumed() {
    ++resumed;
    game().log(object().name() + ":resumed");
}

// Ticks credit until `can` is set, and only Done sets it. If three ticks pass before the first
// resume, `credits` ends at 3 with three tasks started; the later resumes merely set `can` again.
// Nothing clears it, so arming once more adds no credit.
void crediter::tick() {
    if (armed && !can) {
        ++credits;
        startTask<&crediter::Done>(0.00028f);
    }
}
void crediter::Arm() { armed = true; }
void crediter::Done() { can = true; }

void spawner::tick() {
    if (everyFrame) Spawn();
}
// `last` is overwritten by each spawn, so it refers to the newest object only.
void spawner::Spawn() { last = game().spawn(what, {at.x, at.y, z}); }

Object destroyer::which() const { return target ? target : object(); }
void destroyer::DestroyNow() { game().destroy(which()); }
void destroyer::DestroyLater() { game().destroy(which(), delay); }

void loader::Load() {
    game().loadScene(scene);
    game().setTimeScale(scale);
    shared(game()).TEST.go = go;
}

// Reads back what loader::Load writes after its request. The initial -1 in `seenScale` tells a
// start that never ran from one that saw a real scale.
void startwatcher::start() {
    seenGo = shared(game()).TEST.go;
    seenScale = game().timeScale();
}

void timekeeper::Apply() { game().setTimeScale(scale); }
// Goes back to 1 whatever `scale` holds; Apply with the default `scale` sets 0.
void timekeeper::Normal() { game().setTimeScale(1.0f); }

void pusher::tick() { ++ticks; }
void pusher::Push() { object().addForce({0.0f, force}); }
void pusher::Kick() { object().addStepForce({0.0f, force}); }

// Multiplying by the frame time makes `speed` a distance per second: at speed 2, a frame of 0.02 s
// moves the object 0.04.
void scroller::tick() { object().translate({speed * game().frameTime(), 0.0f}); }

namespace {

// Counts in the stepper itself, where the total can be read while the task runs. It holds a
// reference, so the stepper must outlive the task.
class CountSteps final : public StepTask {
public:
    CountSteps(stepper& owner, std::int32_t frames) : owner_(owner), frames_(frames) {}
    Resume step() override {
        ++owner_.steps;
        // The step is counted before the comparison: with `frames` at 3, steps 1 and 2 ask for
        // another frame and step 3 ends the task. A value of 0 or less still runs one step.
        // `steps` is not reset between runs.
        return owner_.steps >= frames_ ? done() : nextFrame();
    }

private:
    stepper& owner_;
    std::int32_t frames_;
};

}  // namespace

void stepper::Run() { startTask(std::make_unique<CountSteps>(*this, frames)); }

void saver::WriteInt() { game().store().setInt(key, value); }
// Leaves an existing integer as it was, but still goes through a write. A missing key reads as 0
// and is then stored as 0.
void saver::WriteSame() { game().store().setInt(key, game().store().getInt(key, 0)); }
void saver::WriteFloat() { game().store().setFloat(key, floatValue); }

void thrower::start() {
    if (failIn == "start") throw std::runtime_error(failedWith);
    // Here start itself returns normally, and the exception comes out of the task's resume 0.1 s
    // later.
    if (failIn == "task") startTask<&thrower::Later>(0.1f);
}
void thrower::tick() {
    if (failing) throw std::runtime_error(failedWith);
}
void thrower::contactBegin(const Contact&) {
    if (failIn == "contact") throw std::runtime_error(failedWith);
}
void thrower::Fail() { throw std::runtime_error(failedWith); }
void thrower::Later() { throw std::runtime_error(failedWith); }

void counter::wake() { game().log(object().name() + ":wake"); }
void counter::Count() { count += step; }

// `step` is left alone, and `clears` goes up even when the count was already 0.
void labelledcounter::Clear() {
    count = 0;
    ++clears;
}

void toggler::Hide() { target.hide(); }
void toggler::Show() { target.show(); }

// In this and the other descriptions, members given to `field` are only read by the component's
// code, while those given to `state` are changed by it as it runs.
void probe::describe(TypeBuilder<probe>& type) {
    type.field("ticks", &probe::ticks)
        .state("tickCount", &probe::tickCount)
        .state("contacts", &probe::contacts)
        .state("lastTag", &probe::lastTag)
        .action("Poke", &probe::Poke);
}

void taskstarter::describe(TypeBuilder<taskstarter>& type) {
    type.field("wait", &taskstarter::wait)
        .field("atStart", &taskstarter::atStart)
        .field("everyFrame", &taskstarter::everyFrame)
        .state("started", &taskstarter::started)
        .state("resumed", &taskstarter::resumed)
        .action("Start", &taskstarter::Start);
}

// `armed` is state rather than a field because the action Arm sets it.
void crediter::describe(TypeBuilder<crediter>& type) {
    type.state("armed", &crediter::armed)
        .state("can", &crediter::can)
        .state("credits", &crediter::credits)
        .action("Arm", &crediter::Arm);
}

void spawner::describe(TypeBuilder<spawner>& type) {
    type.field("what", &spawner::what)
        .field("at", &spawner::at)
        .field("z", &spawner::z)
        .field("everyFrame", &spawner::everyFrame)
        .state("last", &spawner::last)
        .action("Spawn", &spawner::Spawn);
}

void destroyer::describe(TypeBuilder<destroyer>& type) {
    type.field("target", &destroyer::target)
        .field("delay", &destroyer::delay)
        .action("DestroyNow", &destroyer::DestroyNow)
        .action("DestroyLater", &destroyer::DestroyLater);
}

void loader::describe(TypeBuilder<loader>& type) {
    type.field("scene", &loader::scene)
        .field("scale", &loader::scale)
        .field("go", &loader::go)
        .action("Load", &loader::Load);
}

void startwatcher::describe(TypeBuilder<startwatcher>& type) {
    type.state("seenGo", &startwatcher::seenGo).state("seenScale", &startwatcher::seenScale);
}

void timekeeper::describe(TypeBuilder<timekeeper>& type) {
    type.field("scale", &timekeeper::scale).action("Apply", &timekeeper::Apply).action("Normal", &timekeeper::Normal);
}

void pusher::describe(TypeBuilder<pusher>& type) {
    type.field("force", &pusher::force)
        .state("ticks", &pusher::ticks)
        .action("Push", &pusher::Push)
        .action("Kick", &pusher::Kick);
}

void scroller::describe(TypeBuilder<scroller>& type) { type.field("speed", &scroller::speed); }

void stepper::describe(TypeBuilder<stepper>& type) {
    type.field("frames", &stepper::frames).state("steps", &stepper::steps).action("Run", &stepper::Run);
}

void saver::describe(TypeBuilder<saver>& type) {
    type.field("key", &saver::key)
        .field("value", &saver::value)
        .field("floatValue", &saver::floatValue)
        .action("WriteInt", &saver::WriteInt)
        .action("WriteSame", &saver::WriteSame)
        .action("WriteFloat", &saver::WriteFloat);
}

void thrower::describe(TypeBuilder<thrower>& type) {
    type.field("failing", &thrower::failing).field("failIn", &thrower::failIn).action("Fail", &thrower::Fail);
}

void toggler::describe(TypeBuilder<toggler>& type) {
    type.field("target", &toggler::target).action("Hide", &toggler::Hide).action("Show", &toggler::Show);
}

// The check answers with an empty string to accept and with the reason to refuse. Only 0 is
// refused: a step of -2 passes and counts down.
void counter::describe(TypeBuilder<counter>& type) {
    type.field("step", &counter::step)
        .state("count", &counter::count)
        .action("Count", &counter::Count)
        .check([](const counter& c, const ObjectShape&) -> std::string {
            return c.step == 0 ? "field \"step\": a step of 0 counts nothing; give another" : "";
        });
}

// Tests the object's shape, not the component's values. The first failing test answers, so an
// object with neither body nor flag is told about the body alone.
void pushedcounter::describe(TypeBuilder<pushedcounter>& type) {
    type.inherit<counter>().check([](const pushedcounter&, const ObjectShape& shape) -> std::string {
        if (!shape.hasBody) return "needs a physics body on its object";
        if (!shape.hasFlag("counting")) return "needs an animation flag \"counting\" on its object";
        return "";
    });
}

void labelledcounter::describe(TypeBuilder<labelledcounter>& type) {
    type.inherit<counter>()
        .field("label", &labelledcounter::label)
        .state("clears", &labelledcounter::clears)
        .action("Clear", &labelledcounter::Clear);
}

void registerTestComponents(ComponentRegistry& r) {
    r.add<probe>();
    r.add<taskstarter>();
    r.add<crediter>();
    r.add<spawner>();
    r.add<destroyer>();
    r.add<loader>();
    r.add<startwatcher>();
    r.add<timekeeper>();
    r.add<pusher>();
    r.add<scroller>();
    r.add<stepper>();
    r.add<saver>();
    r.add<thrower>();
    r.add<toggler>();
    r.add<counter>();
    r.add<labelledcounter>();
    r.add<pushedcounter>();
    // The test components share the game's class-level fields (TEST.go).
    r.setClassFields([](const Program& program) { return sharedFieldTable(shared(program)); });
}

}  // namespace wr
