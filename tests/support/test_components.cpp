#include "support/test_components.hpp"

#include <stdexcept>

#include "platform/registry.hpp"
#include "platform/store.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void probe::note(const std::string& what) const { game().log(object().name() + ":" + what); }
void probe::wake() { note("wake"); }
void probe::start() { note("start"); }
void probe::tick() {
    ++tickCount;
    if (ticks) note("tick");
}
void probe::contactBegin(const Contact& c) {
    ++contacts;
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
void taskstarter::begin() {
    ++started;
    startTask<&taskstarter::Resumed>(wait);
}
void taskstarter::Resumed() {
    ++resumed;
    game().log(object().name() + ":resumed");
}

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
void spawner::Spawn() { last = game().spawn(what, {at.x, at.y, z}); }

Object destroyer::which() const { return target ? target : object(); }
void destroyer::DestroyNow() { game().destroy(which()); }
void destroyer::DestroyLater() { game().destroy(which(), delay); }

void loader::Load() {
    game().loadScene(scene);
    game().setTimeScale(scale);
    shared().TEST.go = go;
}

void startwatcher::start() {
    seenGo = shared().TEST.go;
    seenScale = game().timeScale();
}

void timekeeper::Apply() { game().setTimeScale(scale); }
void timekeeper::Normal() { game().setTimeScale(1.0f); }

void pusher::tick() { ++ticks; }
void pusher::Push() { object().addForce({0.0f, force}); }

void scroller::tick() { object().translate({speed * game().frameTime(), 0.0f}); }

namespace {

class CountSteps final : public StepTask {
public:
    CountSteps(stepper& owner, std::int32_t frames) : owner_(owner), frames_(frames) {}
    Resume step() override {
        ++owner_.steps;
        return owner_.steps >= frames_ ? done() : nextFrame();
    }

private:
    stepper& owner_;
    std::int32_t frames_;
};

}  // namespace

void stepper::Run() { startTask(std::make_unique<CountSteps>(*this, frames)); }

void saver::WriteInt() { game().store().setInt(key, value); }
void saver::WriteSame() { game().store().setInt(key, game().store().getInt(key, 0)); }
void saver::WriteFloat() { game().store().setFloat(key, floatValue); }

void thrower::tick() {
    if (failing) throw std::runtime_error("thrown on purpose");
}

void toggler::Hide() { target.hide(); }
void toggler::Show() { target.show(); }

void registerTestComponents(ComponentRegistry& r) {
    r.add<probe>("probe").field("ticks", &probe::ticks).state("tickCount", &probe::tickCount)
        .state("contacts", &probe::contacts).state("lastTag", &probe::lastTag).action("Poke", &probe::Poke);
    r.add<taskstarter>("taskstarter").field("wait", &taskstarter::wait).field("atStart", &taskstarter::atStart)
        .field("everyFrame", &taskstarter::everyFrame).state("started", &taskstarter::started)
        .state("resumed", &taskstarter::resumed).action("Start", &taskstarter::Start);
    r.add<crediter>("crediter").state("armed", &crediter::armed).state("can", &crediter::can)
        .state("credits", &crediter::credits).action("Arm", &crediter::Arm);
    r.add<spawner>("spawner").field("what", &spawner::what).field("at", &spawner::at).field("z", &spawner::z)
        .field("everyFrame", &spawner::everyFrame).state("last", &spawner::last).action("Spawn", &spawner::Spawn);
    r.add<destroyer>("destroyer").field("target", &destroyer::target).field("delay", &destroyer::delay)
        .action("DestroyNow", &destroyer::DestroyNow).action("DestroyLater", &destroyer::DestroyLater);
    r.add<loader>("loader").field("scene", &loader::scene).field("scale", &loader::scale).field("go", &loader::go)
        .action("Load", &loader::Load);
    r.add<startwatcher>("startwatcher").state("seenGo", &startwatcher::seenGo).state("seenScale", &startwatcher::seenScale);
    r.add<timekeeper>("timekeeper").field("scale", &timekeeper::scale).action("Apply", &timekeeper::Apply)
        .action("Normal", &timekeeper::Normal);
    r.add<pusher>("pusher").field("force", &pusher::force).state("ticks", &pusher::ticks).action("Push", &pusher::Push);
    r.add<scroller>("scroller").field("speed", &scroller::speed);
    r.add<stepper>("stepper").field("frames", &stepper::frames).state("steps", &stepper::steps).action("Run", &stepper::Run);
    r.add<saver>("saver").field("key", &saver::key).field("value", &saver::value).field("floatValue", &saver::floatValue)
        .action("WriteInt", &saver::WriteInt).action("WriteSame", &saver::WriteSame).action("WriteFloat", &saver::WriteFloat);
    r.add<thrower>("thrower").field("failing", &thrower::failing);
    r.add<toggler>("toggler").field("target", &toggler::target).action("Hide", &toggler::Hide).action("Show", &toggler::Show);
}

}  // namespace wr
