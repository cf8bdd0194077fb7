#include "engine/runtime/program.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/game_time.hpp"
#include "engine/runtime/program_impl.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/present/ui_hit.hpp"

namespace wr {

// --- physics and contacts ---

void Program::Impl::collectPhysicsEvents(int step) {
    if (!physics) return;
    rawEvents.clear();
    physics->takeEvents(rawEvents);
    for (const auto& e : rawEvents) {
        // Both objects are alive here: bodies are destroyed before their object dies.
        contacts.push_back({pool.handle(e.a), pool.handle(e.b), pool.at(e.a).tag, pool.at(e.b).tag, e.begin, step});
    }
}

void Program::Impl::deliverContacts(int steps) {
    std::vector<PendingContact> batch;
    batch.swap(contacts);
    const auto leftPhysics = [&](const Object& o) {
        const ObjectData* d = pool.find(o);
        return d && d->leftPhysics;
    };
    deliveringSteps = steps;
    for (std::size_t n = 0; n < batch.size();) {
        const int step = batch[n].step;
        for (; n < batch.size() && batch[n].step == step; ++n) {
            const PendingContact& c = batch[n];
            // An object that left before this step had no contacts in it.
            if (leftPhysics(c.a) || leftPhysics(c.b)) continue;
            deliver(c.a, Contact{c.b, c.tagB}, c.begin);
            deliver(c.b, Contact{c.a, c.tagA}, c.begin);
        }
        if (n < batch.size()) leaveBeforeLaterSteps();
    }
    deliveringSteps = 0;
    leaving.clear();
}

void Program::Impl::leaveBeforeLaterSteps() {
    if (leaving.empty()) return;
    // What hiding objects ended meanwhile waits for the next frame, as it always does.
    collectPhysicsEvents();
    std::vector<Object> going;
    going.swap(leaving);
    for (const Object& o : going) {
        if (const ObjectData* d = pool.find(o); d && !d->leftPhysics) leavePhysics(o.index());
    }
    rawEvents.clear();
    physics->takeEvents(rawEvents);
    const std::vector<Physics::Event> ended = rawEvents;  // a handler may take more apart
    for (const auto& e : ended) {
        const Object a = pool.handle(e.a);
        const Object b = pool.handle(e.b);
        const Contact toA{b, pool.at(e.b).tag};
        const Contact toB{a, pool.at(e.a).tag};
        if (!pool.at(e.a).leftPhysics) deliver(a, toA, e.begin);
        if (!pool.at(e.b).leftPhysics) deliver(b, toB, e.begin);
    }
}

void Program::Impl::leavePhysics(std::uint32_t i) {
    ObjectData& d = pool.at(i);
    d.leftPhysics = true;  // its subtree goes with it
    if (d.body >= 0) physics->setEnabled(d.body, false);
    for (std::uint32_t child : d.children) {
        if (pool.alive(child) && !pool.at(child).leftPhysics) leavePhysics(child);
    }
}

void Program::Impl::deliver(const Object& target, const Contact& contact, bool begin) {
    for (std::size_t s = 0;; ++s) {
        // Looked up anew each time: a handler may hide this object.
        ObjectData* d = pool.find(target);
        if (!d || s >= d->components.size() || !pool.activeInHierarchy(target.index())) return;
        Component& c = *d->components[s];
        if (!c.started_) continue;
        guard(target.index(), s, begin ? "contact begin" : "contact end", [&] {
            if (begin) {
                c.contactBegin(contact);
            } else {
                c.contactEnd(contact);
            }
        });
    }
}

void Program::Impl::placeBody(std::uint32_t i) {
    ObjectData& d = pool.at(i);
    const Vec3 p = pool.worldPosition(i);
    physics->place(d.body, {p.x, p.y});
    d.placedAt = {p.x, p.y};
    d.movedByCode = false;
}

void Program::Impl::gatherMoves() {
    moves.clear();
    for (std::uint32_t i : pool.bodies()) {
        ObjectData& d = pool.at(i);
        if (d.simulated) {
            if (d.movedByCode) moves.push_back({i, d.placedAt, {}, true});
        } else {
            // A follower still on its way to where its object was expected follows too: it may
            // have to be put back.
            const Vec3 p = pool.worldPosition(i);
            const Vec2 to{p.x, p.y};
            if (to != d.placedAt || physics->moving(d.body)) moves.push_back({i, d.placedAt, to, false});
        }
    }
}

namespace {

// Where a follower's object is meant to be at step `step` of `steps`: that share of the way
// the code moved it, exactly where it is at the last.
Vec2 shareOfMove(Vec2 from, Vec2 to, int step, int steps) {
    if (step == steps) return to;
    const float share = static_cast<float>(step) / static_cast<float>(steps);
    return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

// The furthest a follower is sent ahead on a guess, per step: Box2D's own limit of a step's
// move. A move further than that is a jump, which the next frame puts right by placing.
constexpr float kLongestGuess = 2.0f;

}  // namespace

void Program::Impl::moveBodies(int step, int steps) {
    for (const BodyMove& move : moves) {
        ObjectData& d = pool.at(move.object);
        if (move.putByCode) {
            // The simulation moves the body meanwhile: it is put where the code put the
            // object once, before the frame's first step.
            if (step == 1) placeBody(move.object);
            continue;
        }
        // At the step's place while the step looks for contacts, and on its way to the next
        // step's: a share of this frame's move, or, after the last step, the first share of a
        // next frame that moves the object as this one did.
        const Vec2 at = shareOfMove(move.from, move.to, step, steps);
        Vec2 next = at;
        if (step < steps) {
            next = shareOfMove(move.from, move.to, step + 1, steps);
        } else {
            const Vec2 ahead{move.to.x + (move.to.x - move.from.x), move.to.y + (move.to.y - move.from.y)};
            const Vec2 guess = shareOfMove(move.to, ahead, 1, steps);
            const float dx = guess.x - move.to.x;
            const float dy = guess.y - move.to.y;
            if (dx * dx + dy * dy <= kLongestGuess * kLongestGuess) next = guess;
            d.placedAt = move.to;
            d.movedByCode = false;
        }
        physics->follow(d.body, at, next);
    }
}

void Program::Impl::dropContactsThatCameBack(std::size_t first) {
    // Between one frame's deliveries, a contact that ended and began again (the same two
    // objects) never ended as far as the frame can tell: neither is delivered. A contact that
    // began and ended again did happen, and both are delivered, in order.
    const auto samePair = [](const PendingContact& x, const PendingContact& y) {
        return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
    };
    std::vector<bool> dropped(contacts.size(), false);
    bool any = false;
    for (std::size_t e = first; e < contacts.size(); ++e) {
        if (contacts[e].begin || dropped[e]) continue;
        for (std::size_t b = e + 1; b < contacts.size(); ++b) {
            if (dropped[b] || !samePair(contacts[e], contacts[b])) continue;
            if (contacts[b].begin) {
                dropped[e] = dropped[b] = true;
                any = true;
            }
            break;  // the pair's next event decides
        }
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t n = 0; n < contacts.size(); ++n) {
        if (dropped[n]) continue;
        if (kept != n) contacts[kept] = std::move(contacts[n]);  // never onto itself
        ++kept;
    }
    contacts.resize(kept);
}

void Program::Impl::followSimulatedBodies() {
    for (std::uint32_t i : pool.bodies()) {
        ObjectData& d = pool.at(i);
        if (!d.simulated || !pool.activeInHierarchy(i)) continue;
        const Vec2 p = physics->position(d.body);
        const Vec3 parentWorld = pool.parentWorldPosition(i);
        d.local.x = p.x - parentWorld.x;
        d.local.y = p.y - parentWorld.y;
    }
}

// --- sounds and buttons ---

void Program::Impl::updateSounds() {
    for (std::uint32_t i : pool.sounds()) {
        ObjectData& d = pool.at(i);
        if (!d.sound->playing) continue;
        d.sound->playedFor += kFrameSeconds;
        if (!d.sound->loop && d.sound->length > 0.0f && d.sound->playedFor >= static_cast<double>(d.sound->length)) {
            d.sound->playing = false;
        }
    }
}

bool Program::Impl::pressable(const Object& button) const {
    const ObjectData* d = pool.find(button);
    return d && d->button && d->button->interactable && pool.activeInHierarchy(button.index());
}

void Program::Impl::pressKeysOfButtons(const std::vector<Object>& pointed, const std::vector<Object>& clicked) {
    KeyFrame& keys = program.keys_;
    const auto keyOf = [&](const Object& b) -> std::optional<Key> {
        const ObjectData* d = pool.find(b);
        const ObjectDef* def = d ? d->def : nullptr;
        if (!def || !def->button || !def->button->pressesKey || !pressable(b)) return std::nullopt;
        return def->button->pressesKey;
    };
    for (const std::vector<Object>* list : {&pointed, &clicked}) {
        for (const Object& b : *list) {
            if (const std::optional<Key> k = keyOf(b)) keys.press(*k);
        }
    }
    // A key-pressing button may itself be mapped to a key that another one presses; each round
    // adds at least one key, so this ends within Key::Count rounds. With no key pressed there is
    // nothing to follow (most frames).
    if (keys.pressed.none()) return;
    for (bool added = true; added;) {
        added = false;
        for (const std::uint32_t i : pool.buttons()) {
            const ObjectData& d = pool.at(i);
            const std::optional<Key> k = keyOf(pool.handle(i));
            if (!k || keys.wasPressed(*k)) continue;
            for (Key mapped : d.button->keys) {
                if (keys.wasPressed(mapped)) {
                    keys.press(*k);
                    added = true;
                    break;
                }
            }
        }
    }
}

void Program::Impl::press(const Object& button) {
    const ObjectData* d = pool.find(button);
    if (!d || !pressable(button)) return;
    const std::vector<FrameInput::Call> bindings = d->bindings;  // an action may hide or rebind the button
    for (const auto& b : bindings) call(b);
}

void Program::Impl::call(const FrameInput::Call& c) {
    ObjectData* d = pool.find(c.target);
    if (!d || !c.action || c.slot >= d->components.size()) return;
    Component& target = *d->components[c.slot];
    const std::string_view action = c.action->name;
    guarded(
        program.onFault,
        [&] { return place(c.target.index(), c.slot, "button action \"" + std::string(action) + "\""); },
        [&] { c.action->run(target); });
}

// ---------------------------------------------------------------------------------------
// Program

Program::Program(const Catalog& catalog, std::uint64_t seed, int firstScene)
    : catalog_(catalog), random_(seed), firstScene_(firstScene), impl_(std::make_unique<Impl>(*this)) {
    requestScene(firstScene);
}

void Program::startOver() {
    startOver_ = true;
    requestScene(firstScene_);
}

Program::~Program() { impl_->unloadScene(); }

void Program::requestScene(int index) {
    if (!catalog_.scene(index)) {
        log("scene load request for " + std::to_string(index) + " ignored: there is no such scene");
        return;
    }
    pendingScene_ = index;  // the last request of a frame wins
}

void Program::log(std::string_view line) {
    if (logSink) logSink(line);
}

void Program::close() {
    impl_->unloadScene();
    sceneIndex_ = -1;
    pendingScene_ = -1;
    const auto& write = persistAtExit ? persistAtExit : persist;
    if (store_.changed() && write && write(store_)) store_.clearChanged();
}

void Program::flush() {
    if (store_.changed() && persist && persist(store_)) store_.clearChanged();
}

void Program::frame(const FrameInput& input) {
    if (!adaptInput) {
        runFrame(input);
        return;
    }
    FrameInput adapted = input;
    adaptInput(*this, adapted);
    runFrame(adapted);
}

void Program::runFrame(const FrameInput& input) {
    Impl& m = *impl_;
    pulseMs = 0;

    // 1. Scene switch, and start steps still pending.
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        pendingScene_ = -1;
        flush();
        if (startOver_) {
            startOver_ = false;
            // The old scene's last words go into the progress being set aside.
            m.unloadScene();
            flush();
            if (!keepSaveAside || keepSaveAside()) {
                store_.eraseAll();
                fields_.reset();
                timeScale_ = 1.0f;
                flush();
            } else {
                log("start over: the saved progress could not be set aside, so it was kept as it is");
            }
        }
        sceneIndex_ = index;
        m.loadScene(*catalog_.scene(index));
    }
    m.runPendingStarts();

    // 2. Time.
    ++frame_;
    const double step = kFrameSeconds * static_cast<double>(timeScale_);
    frameTime_ = static_cast<float>(step);
    time_ += step;

    // 3. Physics and contacts.
    m.injected.insert(m.injected.end(), input.contacts.begin(), input.contacts.end());
    physicsBacklog_ += step;
    int steps = 0;
    while (m.physics && physicsBacklog_ >= kFrameSeconds - kTimeTolerance) {
        physicsBacklog_ -= kFrameSeconds;
        ++steps;
    }
    if (physicsBacklog_ < 0.0) physicsBacklog_ = 0.0;
    if (steps > 0) {
        // What the code moved since the last steps moves a like share in each step; the
        // frame's pushes act in each step. Contacts wait for the last step.
        m.collectPhysicsEvents();  // those of removals since then come first
        const std::size_t firstOfSteps = m.contacts.size();
        m.gatherMoves();
        for (int n = 1; n <= steps; ++n) {
            m.moveBodies(n, steps);
            if (n > 1) m.physics->reapplyFrameForces();
            m.physics->step();
            m.collectPhysicsEvents(n);
        }
        m.physics->endFrameForces();
        if (steps > 1) m.dropContactsThatCameBack(firstOfSteps);
        m.followSimulatedBodies();
        m.deliverContacts(steps);
        std::vector<FrameInput::InjectedContact> injected;
        injected.swap(m.injected);
        for (const auto& c : injected) m.deliver(c.target, Contact{Object{}, c.tag}, c.begin);
    } else if (m.physics) {
        m.physics->dropForces();  // a frame of no game time: the forces added for it lapse
    }

    // 4. Input: the frame's keys, with those of key-pressing buttons; then the presses.
    keys_ = input.keys;
    std::vector<Object> pointed;
    for (const PointerEvent& e : input.pointers) {
        if (e.kind == PointerEvent::Kind::Down) pointed.push_back(buttonAt(*this, e.at));
    }
    m.pressKeysOfButtons(pointed, input.clicks);
    // In scene order, as far as the buttons there were before the first press (a binding may
    // spawn more; with no key pressed, none is pressed by one).
    const std::vector<std::uint32_t>& buttons = m.pool.buttons();
    for (std::size_t n = 0, count = keys_.pressed.any() ? buttons.size() : 0; n < count; ++n) {
        const std::uint32_t i = buttons[n];
        for (Key k : m.pool.at(i).button->keys) {
            if (keys_.wasPressed(k)) {
                m.press(m.pool.handle(i));
                break;
            }
        }
    }
    for (const Object& b : pointed) m.press(b);
    for (const Object& b : input.clicks) m.press(b);
    for (const auto& c : input.calls) m.call(c);

    // 5. Start steps, then frame ticks.
    m.runPendingStarts();
    // Objects shown or hidden meanwhile are asked as they come, so a tick that shows a later
    // object (one that has started) has it tick in this frame; copies spawned meanwhile, at
    // the end of the list, wait for the next. Nothing is destroyed before 7.
    const std::vector<ObjectPool::Ticking>& ticking = m.pool.ticking();
    for (std::size_t n = 0, count = ticking.size(); n < count; ++n) {
        const ObjectPool::Ticking t = ticking[n];  // a tick may spawn, and the list grow
        if (!m.pool.activeInHierarchy(t.object) || !t.component->started_) continue;
        m.guard(t.object, t.slot, "tick", [&] { t.component->tick(); });
    }

    // 6. Delayed tasks.
    m.tasks.runDue(time_);

    // 7. Destroys, sounds, store.
    m.runDueDestroys(time_);
    m.pool.sweepOrder();
    m.updateSounds();
    flush();
}

Object Program::spawn(Template what, Vec3 position) {
    if (!what || !impl_->physics) return {};
    const std::vector<Object> built = impl_->build(*what.def(), position);
    return built.empty() ? Object{} : built.front();
}

Object Program::findWithTag(std::string_view tag) const {
    const ObjectPool& pool = impl_->pool;
    for (std::uint32_t i : pool.order()) {
        const ObjectData& d = pool.at(i);
        if (pool.alive(i) && d.tag == tag && pool.activeInHierarchy(i)) return pool.handle(i);
    }
    return {};
}

void Program::destroy(Object object, double seconds) {
    ObjectData* d = impl_->pool.find(object);
    if (!d) return;
    const double at = time_ + std::max(0.0, seconds);
    if (at < d->destroyAt) {
        if (d->destroyAt == ObjectData::kNever) impl_->timedDestroys.push_back(object);
        d->destroyAt = at;  // the earliest request wins
    }
    if (impl_->deliveringSteps > 1 && seconds <= 0.0) impl_->leaving.push_back(object);
}

std::vector<Object> Program::objects() const {
    const ObjectPool& pool = impl_->pool;
    std::vector<Object> out;
    out.reserve(pool.order().size());
    for (std::uint32_t i : pool.order()) {
        if (pool.alive(i)) out.push_back(pool.handle(i));
    }
    return out;
}

std::vector<Object> Program::findByName(std::string_view name) const {
    const ObjectPool& pool = impl_->pool;
    std::vector<Object> out;
    for (std::uint32_t i : pool.order()) {
        if (pool.alive(i) && pool.at(i).name == name) out.push_back(pool.handle(i));
    }
    return out;
}

std::size_t Program::countTag(std::string_view tag) const {
    const ObjectPool& pool = impl_->pool;
    std::size_t n = 0;
    for (std::uint32_t i : pool.order()) {
        if (pool.alive(i) && pool.at(i).tag == tag) ++n;
    }
    return n;
}

const ComponentType* Program::componentType(Object object, std::size_t slot) const {
    const ObjectData* d = impl_->pool.find(object);
    return d && slot < d->types.size() ? d->types[slot] : nullptr;
}

std::size_t Program::pendingTasks() const { return impl_->tasks.pending(); }
std::size_t Program::taskEntries() const { return impl_->tasks.entries(); }

}  // namespace wr
