/*
 * Runs a game world one frame at a time. Objects live in reusable slots, and handles reach them by
 * index and generation, so a handle to a destroyed object finds nothing. Program::frame sets the
 * order: scene switch, time, physics and contacts, input, ticks, delayed tasks, then destroys,
 * sounds and saving. Component code runs inside guarded calls and acts back on the same state
 * through Object and Game, which forward to Program and its Impl. Such code may spawn objects and
 * so move the slot vector, which means a reference into the slots does not hold across the call.
 */
#include "platform/program.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/animator.hpp"
#include "platform/guard.hpp"
#include "platform/physics.hpp"
#include "platform/registry.hpp"
#include "platform/sound.hpp"
#include "platform/task_queue.hpp"
#include "platform/ui.hpp"

namespace wr {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Later than any finite time, so the first destroy request for an object counts as the earlier
// one.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kTimeTolerance = 1e-6;  // see task_queue.cpp
}  // namespace

// The state of one slot. allocateSlot resets it whole before use, while destroyNow clears only
// what must go at once and leaves the rest until the slot is used again.
struct Program::ObjectData {
    // Zero is refused by Program::data, so zeroing it on destroy cuts off old handles; a reused
    // slot gets a new number.
    std::uint32_t generation = 0;
    bool alive = false;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    Vec3 local{};
    std::uint32_t parent = kNone;
    std::vector<std::uint32_t> children;
    std::vector<std::unique_ptr<Component>> components;
    // Runs parallel to `components`: the same index means the same component slot in both.
    std::vector<const ComponentType*> types;
    // Points into the tree the object was built from, so that tree must outlive the object.
    const ObjectDef* def = nullptr;
    std::optional<UiLabel> label;
    std::optional<UiImage> image;
    std::optional<UiButton> button;
    std::vector<FrameInput::Call> bindings;
    std::optional<SoundSource> sound;
    std::optional<Animator> animator;
    // Negative means the object has no body.
    Physics::BodyId body = -1;
    bool movedByCode = false;  // a simulated body must be placed where the code put the object
    Vec2 placedAt{};           // where a non-simulated body was last placed
    double destroyAt = kNever;
};

struct Program::Impl {
    explicit Impl(Program& p)
        : program(p), tasks(p.onFault, [&p](const TaskQueue::Owner& o) -> Component* {
              // Finds the component a task belongs to. The generation must match the object and
              // the epoch must match the component, so the answer is null once the object has been
              // destroyed, or hidden since the task began.
              Object handle(&p, o.object, o.generation);
              ObjectData* d = p.data(handle);
              if (!d || o.slot >= d->components.size()) return nullptr;
              Component* c = d->components[o.slot].get();
              return c->epoch_ == o.epoch ? c : nullptr;
          }) {}

    Program& program;
    std::vector<ObjectData> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order;  // live objects in scene order (dead ones swept at frame end)
    bool orderDirty = false;
    // An object hidden and shown again before its start is in here twice; the started_ flags keep
    // it from starting twice.
    std::vector<Object> pendingStarts;
    std::vector<Object> timedDestroys;
    std::unique_ptr<Physics> physics;
    std::vector<Physics::Event> rawEvents;
    // The tags are copied when the contact is collected, because either object may be gone by the
    // time it is delivered.
    struct PendingContact {
        Object a, b;
        std::string tagA, tagB;
        bool begin;
    };
    std::vector<PendingContact> contacts;  // collected, delivered after the next physics step
    // Contacts handed in with the frame input. They wait for a frame that makes at least one
    // physics step, so they are held while time stands still.
    std::vector<FrameInput::InjectedContact> injected;
    TaskQueue tasks;
    std::uint32_t nextGeneration = 1;
    bool building = false;  // wakes wait until the whole scene is built

    ObjectData& at(std::uint32_t i) { return slots[i]; }
    Object handle(std::uint32_t i) { return Object(&program, i, slots[i].generation); }

    bool activeInHierarchy(std::uint32_t i) const {
        // One hidden ancestor is enough to hide the object, whatever its own flag says.
        for (std::uint32_t n = i; n != kNone; n = slots[n].parent) {
            if (!slots[n].activeSelf) return false;
        }
        return true;
    }

    Vec3 worldPosition(std::uint32_t i) const {
        Vec3 p = slots[i].local;
        // Positions simply add up along the parents: a local x of 2 under a parent at 5 under a
        // root at 10 gives 17.
        for (std::uint32_t n = slots[i].parent; n != kNone; n = slots[n].parent) p = p + slots[n].local;
        return p;
    }

    // --- physics events ---

    void collectPhysicsEvents() {
        if (!physics) return;
        rawEvents.clear();
        physics->takeEvents(rawEvents);
        for (const auto& e : rawEvents) {
            // Both objects are alive here: bodies are destroyed before their object dies.
            contacts.push_back({handle(e.a), handle(e.b), slots[e.a].tag, slots[e.b].tag, e.begin});
        }
    }

    // Tells the target's started components in slot order, and stops as soon as the target is gone
    // or hidden, even halfway through its components.
    void deliver(const Object& target, const Contact& contact, bool begin) {
        for (std::size_t s = 0;; ++s) {
            // Fetched anew each time: a handler may spawn objects (moving the slots) or hide this one.
            ObjectData* d = program.data(target);
            if (!d || s >= d->components.size() || !activeInHierarchy(target.index())) return;
            // Components are held by pointer, so this reference survives a move of the slots
            // during the handler, unlike `d`.
            Component& c = *d->components[s];
            if (!c.started_) continue;
            guarded(program.onFault, begin ? "contact begin" : "contact end", [&] {
                if (begin) {
                    c.contactBegin(contact);
                } else {
                    c.contactEnd(contact);
                }
            });
        }
    }

    // --- activation ---

    void onShown(std::uint32_t i) {
        ObjectData& d = slots[i];
        if (d.body >= 0) {
            physics->setEnabled(d.body, true);
            // The object or a parent may have been moved while it was hidden, so the body takes
            // the current world position before the next step.
            placeBody(i);
        }
        if (d.sound) {
            // Each showing plays the sound from its beginning; it does not resume where hiding
            // stopped it.
            d.sound->playing = true;
            d.sound->playedFor = 0.0;
            ++d.sound->starts;
        }
        // During a scene load the wakes are left to loadScene. This comes last because a wake may
        // spawn objects, after which `d` no longer holds.
        if (!building) wakeAndQueue(i);
    }

    void onHidden(std::uint32_t i) {
        ObjectData& d = slots[i];
        if (d.body >= 0) {
            physics->setEnabled(d.body, false);
            // Fetches the events raised by switching the body off while the tags of both objects
            // can still be read.
            collectPhysicsEvents();
        }
        if (d.sound) d.sound->playing = false;
        for (auto& c : d.components) ++c->epoch_;  // ends its tasks
    }

    // Wakes the components that have not woken yet, then queues the object if one of them still
    // has to start. An object hidden before its start comes through here again when shown, which
    // puts it back in the queue.
    void wakeAndQueue(std::uint32_t i) {
        const Object h = handle(i);
        bool unstarted = false;
        for (std::size_t s = 0; s < slots[i].components.size(); ++s) {
            ObjectData* d = program.data(h);
            if (!d) return;
            Component& c = *d->components[s];
            if (!c.woke_) {
                // Set before the call, so a wake that hides and shows its own object does not run
                // a second time.
                c.woke_ = true;
                guarded(program.onFault, "wake of " + d->name, [&] { c.wake(); });
            }
            unstarted = unstarted || !c.started_;
        }
        if (unstarted) pendingStarts.push_back(h);
    }

    // Visits `i` and the descendants whose shown state follows it.
    template <class F>
    void forShownSubtree(std::uint32_t i, F&& f) {
        f(i);
        // A copy, because `f` may run a wake that spawns objects and moves the slots, and the list
        // with them.
        const std::vector<std::uint32_t> kids = slots[i].children;
        for (std::uint32_t k : kids) {
            // A child with its own flag off is hidden either way, so nothing changes for it or its
            // descendants.
            if (slots[k].alive && slots[k].activeSelf) forShownSubtree(k, f);
        }
    }

    void setActive(std::uint32_t i, bool shown) {
        ObjectData& d = slots[i];
        // Showing an object whose flag is already on must not restart its sounds or raise epochs,
        // so it ends here.
        if (d.activeSelf == shown) return;
        const bool parentsShown = d.parent == kNone || activeInHierarchy(d.parent);
        // Changed before the visit so that a wake finds its object active; startThunk and
        // startTask do nothing for a hidden one.
        d.activeSelf = shown;
        if (!parentsShown) return;  // still hidden by a parent
        forShownSubtree(i, [&](std::uint32_t n) {
            if (shown) {
                onShown(n);
            } else {
                onHidden(n);
            }
        });
    }

    void runPendingStarts() {
        // Starts may show or spawn objects, which join the queue and start here too.
        for (std::size_t q = 0; q < pendingStarts.size(); ++q) {
            const Object h = pendingStarts[q];
            ObjectData* d = program.data(h);
            // A hidden object drops out of the queue here; onShown puts it back through
            // wakeAndQueue.
            if (!d || !activeInHierarchy(h.index())) continue;  // starts when shown
            for (std::size_t s = 0; s < d->components.size(); ++s) {
                d = program.data(h);
                if (!d || !activeInHierarchy(h.index())) break;
                Component& c = *d->components[s];
                if (c.started_) continue;
                // Marked before the call, so a second queue entry for the same object, or one
                // added during its own start, finds nothing left to do.
                c.started_ = true;
                guarded(program.onFault, "start of " + d->name, [&] { c.start(); });
            }
        }
        pendingStarts.clear();
    }

    // --- bodies ---

    void placeBody(std::uint32_t i) {
        ObjectData& d = slots[i];
        const Vec3 p = worldPosition(i);
        // Physics knows only x and y; z stays with the object.
        physics->place(d.body, {p.x, p.y});
        d.placedAt = {p.x, p.y};
        d.movedByCode = false;
    }

    // Brings positions set by code into physics. A simulated body is placed only when its own
    // object was moved, since otherwise physics decides where it is. The others are compared by
    // world position, which also catches a parent that moved.
    void syncBodiesBeforeStep() {
        for (std::uint32_t i : order) {
            ObjectData& d = slots[i];
            if (!d.alive || d.body < 0) continue;
            if (physics->simulated(d.body)) {
                if (d.movedByCode) placeBody(i);
            } else {
                const Vec3 p = worldPosition(i);
                if (Vec2{p.x, p.y} != d.placedAt) placeBody(i);
            }
        }
    }

    // Copies the result of the steps back into the objects. It runs once after the last step of a
    // frame, so places in between are not seen by components.
    void followSimulatedBodies() {
        for (std::uint32_t i : order) {
            ObjectData& d = slots[i];
            if (!d.alive || d.body < 0 || !physics->simulated(d.body) || !activeInHierarchy(i)) continue;
            const Vec2 p = physics->position(d.body);
            Vec3 parentWorld{};
            // Parents come before their children in `order`, so a simulated parent has already
            // been updated here. A body at x 7 under a parent at 5 gives a local x of 2.
            if (d.parent != kNone) parentWorld = worldPosition(d.parent);
            // Written directly, because setLocalPosition would mark the object as moved by code
            // and have the next step place the body again.
            d.local.x = p.x - parentWorld.x;
            d.local.y = p.y - parentWorld.y;
        }
    }

    // --- building ---

    class TreeLinks final : public LinkResolver {
    public:
        // Keeps a reference, so the list must outlive the resolver.
        explicit TreeLinks(std::vector<Object>& built) : built_(built) {}
        Object object(ObjectLink link) const override {
            // An index outside the tree, negative ones included, gives an empty handle.
            if (link.index < 0 || static_cast<std::size_t>(link.index) >= built_.size()) return {};
            return built_[static_cast<std::size_t>(link.index)];
        }

    private:
        std::vector<Object>& built_;
    };

    std::uint32_t allocateSlot() {
        std::uint32_t i;
        if (!freeSlots.empty()) {
            i = freeSlots.back();
            freeSlots.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots.size());
            // May move all slots, so references taken before this call are lost.
            slots.emplace_back();
        }
        ObjectData& d = slots[i];
        d = ObjectData{};
        // The counter is shared by all slots and is not reset by unloadScene, so a handle from an
        // earlier scene does not match a new object at the same index.
        d.generation = nextGeneration++;
        d.alive = true;
        return i;
    }

    // Builds the objects of `tree`; the first one goes to `rootPosition` when given. Returns
    // the handles in tree order. Nothing is woken here.
    std::vector<Object> build(const TreeDef& tree, const std::optional<Vec3>& rootPosition) {
        // Works in passes: first all objects, so that a link may point to one later in the tree;
        // then field values and button bindings; then bodies; and last the showing, which may run
        // component code.
        std::vector<Object> built;
        built.reserve(tree.objects.size());
        for (std::size_t n = 0; n < tree.objects.size(); ++n) {
            const ObjectDef& def = tree.objects[n];
            const std::uint32_t i = allocateSlot();
            ObjectData& d = slots[i];
            d.def = &def;
            d.name = def.name;
            d.tag = def.tag;
            d.activeSelf = def.active;
            // Only the first object takes the given position. Others keep their own, including
            // those without a parent.
            d.local = (n == 0 && rootPosition) ? *rootPosition : def.position;
            // A parent must come earlier in the tree than its children, because `built` holds only
            // the objects made so far. This also gives `order` its parents-first rule.
            if (def.parent >= 0) {
                d.parent = built[static_cast<std::size_t>(def.parent)].index();
                slots[d.parent].children.push_back(i);
            }
            if (def.label) d.label = UiLabel{def.label->text};
            if (def.image) {
                UiImage img;
                img.picture = def.image->picture;
                img.enabled = def.image->enabled;
                img.setFill(def.image->fill);
                d.image = img;
            }
            if (def.button) {
                UiButton b;
                b.interactable = def.button->interactable;
                b.keys = def.button->keys;
                d.button = b;
            }
            if (def.sound) {
                SoundSource s;
                s.clip = def.sound->clip;
                s.loop = def.sound->loop;
                s.volume = def.sound->volume;
                s.length = def.sound->length;
                d.sound = s;
            }
            if (def.animator) d.animator = Animator(def.animator->flags, def.animator->states);
            const Object h = handle(i);
            for (std::size_t s = 0; s < def.components.size(); ++s) {
                const ComponentType* type = def.components[s].type;
                std::unique_ptr<Component> c = type->create();
                // These are set before fields are applied or a wake runs. The handle, the slot and
                // the epoch together form the owner under which the component's tasks are started.
                c->program_ = &program;
                c->self_ = h;
                c->slot_ = static_cast<std::uint16_t>(s);
                slots[i].components.push_back(std::move(c));
                slots[i].types.push_back(type);
            }
            order.push_back(i);
            built.push_back(h);
        }

        TreeLinks links(built);
        for (std::size_t n = 0; n < tree.objects.size(); ++n) {
            const ObjectDef& def = tree.objects[n];
            ObjectData& d = slots[built[n].index()];
            for (std::size_t s = 0; s < def.components.size(); ++s) {
                const ComponentDef& cs = def.components[s];
                for (const auto& [fieldIndex, value] : cs.values) {
                    cs.type->fields[fieldIndex].apply(*d.components[s], value, links);
                }
            }
            if (def.button) {
                for (const BindingDef& b : def.button->onClick) {
                    // A link that leads nowhere is kept as an empty handle, which call() skips.
                    d.bindings.push_back({links.object({b.object}), b.componentSlot, b.action});
                }
            }
        }

        for (std::size_t n = 0; n < tree.objects.size(); ++n) {
            const ObjectDef& def = tree.objects[n];
            const std::uint32_t i = built[n].index();
            // Colliders without a body definition get a default one. The slot index goes along as
            // the last argument, and physics events name their two objects by slot index.
            if (def.body || !def.colliders.empty()) {
                const Vec3 p = worldPosition(i);
                slots[i].body = physics->create(def.body.value_or(BodyDef{}), def.colliders, {p.x, p.y}, i);
                slots[i].placedAt = {p.x, p.y};
                // A body built under a hidden object or parent stays off until onShown enables it.
                if (!activeInHierarchy(i)) physics->setEnabled(slots[i].body, false);
            }
        }
        // Everything is in place before the first wake (a spawned copy wakes here, at once).
        for (const Object& o : built) {
            // Asked for each object in turn, because the wake of an earlier one may have hidden
            // it.
            if (program.data(o) && activeInHierarchy(o.index())) onShown(o.index());
        }
        return built;
    }

    // --- destroying ---

    void destroyNow(std::uint32_t i) {
        ObjectData& d = slots[i];
        if (!d.alive) return;
        // A copy, because each child takes itself out of this list while it is destroyed.
        const std::vector<std::uint32_t> kids = d.children;
        for (std::uint32_t k : kids) destroyNow(k);
        if (d.body >= 0) {
            physics->destroy(d.body);  // the survivors hear of the contacts ending
            d.body = -1;
            // Must happen before the slot is given up below, while its tag and generation still
            // belong to this object.
            collectPhysicsEvents();
        }
        if (d.parent != kNone) {
            auto& siblings = slots[d.parent].children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), i), siblings.end());
        }
        d.components.clear();
        d.types.clear();
        d.bindings.clear();
        d.alive = false;
        d.generation = 0;
        // The index stays in `order` until sweepOrder, which frame() runs right after the
        // destroys. A slot taken again before that sweep would be listed twice.
        freeSlots.push_back(i);
        orderDirty = true;
    }

    void runDueDestroys(double now) {
        if (timedDestroys.empty()) return;
        std::vector<Object> due;
        std::vector<Object> keep;
        for (const Object& o : timedDestroys) {
            ObjectData* d = program.data(o);
            if (!d) continue;
            // Game time is a sum of frame steps, so rounding may leave it a hair short of the time
            // asked for.
            if (d->destroyAt <= now + kTimeTolerance) {
                due.push_back(o);
            } else {
                keep.push_back(o);
            }
        }
        // The shorter list is in place before anything is destroyed, so the loop below works on
        // its own copy.
        timedDestroys.swap(keep);
        for (const Object& o : due) {
            // Checked again, because a parent earlier in the list takes its children with it.
            if (program.data(o)) destroyNow(o.index());
        }
    }

    void sweepOrder() {
        if (!orderDirty) return;
        // The remaining objects keep their sequence, so parents stay ahead of their children.
        order.erase(std::remove_if(order.begin(), order.end(), [&](std::uint32_t i) { return !slots[i].alive; }),
                    order.end());
        orderDirty = false;
    }

    // Ends the scene at once. Contacts still waiting are dropped with it, so no component hears of
    // them.
    void unloadScene() {
        if (physics) {
            physics.reset();  // reports nothing
        }
        for (auto& d : slots) {
            d.components.clear();  // before anything else dies: a component may hold handles only
        }
        slots.clear();
        freeSlots.clear();
        order.clear();
        pendingStarts.clear();
        timedDestroys.clear();
        contacts.clear();
        injected.clear();
        tasks.clear();
        orderDirty = false;
    }

    void loadScene(const SceneDef& scene) {
        unloadScene();
        physics = std::make_unique<Physics>(scene.gravity);
        // While this is set, onShown enables bodies and starts sounds but wakes nothing. The whole
        // scene is therefore shown before the first wake, and all wakes come before the first
        // start.
        building = true;
        const std::vector<Object> built = build(scene.tree, std::nullopt);
        building = false;
        for (const Object& o : built) {
            // A wake earlier in this loop may have hidden the object; it then wakes when it is
            // shown.
            if (program.data(o) && activeInHierarchy(o.index())) wakeAndQueue(o.index());
        }
        runPendingStarts();
    }

    void updateSounds() {
        for (std::uint32_t i : order) {
            ObjectData& d = slots[i];
            if (!d.alive || !d.sound || !d.sound->playing) continue;
            // Counts whole frames, not scaled time, so sounds run on while the time scale is 0.
            d.sound->playedFor += kFrameSeconds;
            // A sound with no positive length has no end to reach and is not stopped here.
            if (!d.sound->loop && d.sound->length > 0.0f && d.sound->playedFor >= static_cast<double>(d.sound->length)) {
                d.sound->playing = false;
            }
        }
    }

    // Clicks and key presses both end up here, so a button that is gone, hidden or not
    // interactable ignores either.
    void press(const Object& button) {
        ObjectData* d = program.data(button);
        if (!d || !d->button || !d->button->interactable || !activeInHierarchy(button.index())) return;
        const std::vector<FrameInput::Call> bindings = d->bindings;  // an action may destroy the button
        for (const auto& b : bindings) call(b);
    }

    // Checks less than press(): the target only has to be alive, so an action also reaches a
    // hidden object or a component that has not started.
    void call(const FrameInput::Call& c) {
        ObjectData* d = program.data(c.target);
        if (!d || !c.action || c.slot >= d->components.size()) return;
        Component& target = *d->components[c.slot];
        guarded(program.onFault, "button action " + c.action->name, [&] { c.action->run(target); });
    }
};

Program::Program(const Catalog& catalog, std::uint64_t seed)
    : catalog_(catalog), random_(seed), impl_(std::make_unique<Impl>(*this)) {
    // This only notes the request. The first frame() does the loading, so the owner can set its
    // hooks in between.
    requestScene(0);  // the platform loads the main menu at application start
}

// Clears the components while impl_ is still in place, since their handles lead back to it through
// the program.
Program::~Program() { impl_->unloadScene(); }

// Turns a handle into its slot, or null if it is empty, belongs to another program or names an
// object since destroyed. The pointer holds only until the slots grow.
Program::ObjectData* Program::data(const Object& o) const {
    if (o.program() != this || o.generation() == 0 || o.index() >= impl_->slots.size()) return nullptr;
    ObjectData& d = impl_->slots[o.index()];
    return (d.alive && d.generation == o.generation()) ? &d : nullptr;
}

void Program::requestScene(int index) {
    // A refused request leaves an earlier valid one standing.
    if (!catalog_.scene(index)) {
        log("scene load request for " + std::to_string(index) + " ignored: there is no such scene");
        return;
    }
    pendingScene_ = index;  // the last request of a frame wins
}

void Program::log(std::string_view line) {
    if (logSink) logSink(line);
}

void Program::flush() {
    // The mark is cleared only when `persist` reports success, so a failed save is tried again at
    // the next flush.
    if (store_.changed() && persist && persist(store_)) store_.clearChanged();
}

void Program::frame(const FrameInput& input) {
    Impl& m = *impl_;

    // 1. Scene switch, and start steps still pending.
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before the load, so a request made by a wake or start in the new scene is kept
        // for the next frame.
        pendingScene_ = -1;
        // Changes made in the old scene are offered for saving before the new one runs.
        flush();
        sceneIndex_ = index;
        m.loadScene(*catalog_.scene(index));
    }
    m.runPendingStarts();

    // 2. Time.
    ++frame_;
    // With a time scale of 0 the step is 0: tasks and physics get no new time, but input and ticks
    // go on.
    const double step = kFrameSeconds * static_cast<double>(timeScale_);
    frameTime_ = static_cast<float>(step);
    time_ += step;

    // 3. Physics and contacts.
    m.injected.insert(m.injected.end(), input.contacts.begin(), input.contacts.end());
    physicsBacklog_ += step;
    int steps = 0;
    // Physics moves in whole frame lengths. At half speed the backlog is full every second frame,
    // so there is one step every two frames; at double speed there are two steps in each. The
    // tolerance keeps rounding from putting a step off by a frame.
    while (m.physics && physicsBacklog_ >= kFrameSeconds - kTimeTolerance) {
        physicsBacklog_ -= kFrameSeconds;
        m.syncBodiesBeforeStep();
        m.physics->step();
        m.collectPhysicsEvents();
        ++steps;
    }
    // The tolerance lets a step run slightly early, which can leave a tiny negative rest.
    if (physicsBacklog_ < 0.0) physicsBacklog_ = 0.0;
    if (steps > 0) {
        m.followSimulatedBodies();
        std::vector<Impl::PendingContact> batch;
        // Swapped out first, so that contacts raised by the handlers, as when one hides an object,
        // wait for a later frame and do not change the list being walked.
        batch.swap(m.contacts);
        for (const auto& c : batch) {
            // Each side is told of the other. The other's handle may be dead by now, but its tag
            // is the one copied at collection.
            m.deliver(c.a, Contact{c.b, c.tagB}, c.begin);
            m.deliver(c.b, Contact{c.a, c.tagA}, c.begin);
        }
        std::vector<FrameInput::InjectedContact> injected;
        injected.swap(m.injected);
        // An injected contact has no second object, so the handler gets an empty handle and has
        // only the tag to go by.
        for (const auto& c : injected) m.deliver(c.target, Contact{Object{}, c.tag}, c.begin);
    }

    // 4. Input.
    keys_ = input.keys;
    // The count is taken before the first press, so a button spawned by an action does not react
    // to the same key.
    for (std::size_t n = 0, count = m.order.size(); n < count; ++n) {
        const std::uint32_t i = m.order[n];
        const ObjectData& d = m.slots[i];
        if (!d.alive || !d.button) continue;
        for (Key k : d.button->keys) {
            if (keys_.wasPressed(k)) {
                m.press(m.handle(i));
                // A button is pressed once a frame even if several of its keys went down. Leaving
                // at once also matters because the actions may have moved the slots, and `d` with
                // them.
                break;
            }
        }
    }
    for (const Object& b : input.clicks) m.press(b);
    for (const auto& c : input.calls) m.call(c);

    // 5. Start steps, then frame ticks.
    m.runPendingStarts();
    // Objects spawned during the ticks lie beyond this count. They start and first tick in the
    // next frame.
    const std::size_t count = m.order.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint32_t i = m.order[n];
        const Object h = m.handle(i);
        for (std::size_t s = 0;; ++s) {
            ObjectData* d = data(h);
            // Looked at before each component, so an object hidden by its first component does not
            // tick the second.
            if (!d || s >= d->components.size() || !m.activeInHierarchy(i)) break;
            Component& c = *d->components[s];
            if (c.started_) guarded(onFault, "tick", [&] { c.tick(); });
        }
    }

    // 6. Delayed tasks.
    m.tasks.runDue(time_);

    // 7. Destroys, sounds, store.
    m.runDueDestroys(time_);
    m.sweepOrder();
    m.updateSounds();
    flush();
}

// The copy has woken when this returns, but its start waits for the next runPendingStarts. The
// result is the first object of the tree, or an empty handle without a template or a loaded scene.
Object Program::spawn(Template what, Vec3 position) {
    if (!what || !impl_->physics) return {};
    const std::vector<Object> built = impl_->build(*what.def(), position);
    return built.empty() ? Object{} : built.front();
}

// Returns the first match in scene order and passes over hidden objects, which countTag does
// count.
Object Program::findWithTag(std::string_view tag) const {
    for (std::uint32_t i : impl_->order) {
        const ObjectData& d = impl_->slots[i];
        if (d.alive && d.tag == tag && impl_->activeInHierarchy(i)) return Object(const_cast<Program*>(this), i, d.generation);
    }
    return {};
}

// The object stays alive and usable until runDueDestroys at the end of a frame, even with a delay
// of 0; negative delays count as 0. A request for 5 seconds followed at once by one for 2 leaves
// 2, and a later one for 9 changes nothing.
void Program::destroy(Object object, double seconds) {
    ObjectData* d = data(object);
    if (!d) return;
    const double at = time_ + std::max(0.0, seconds);
    if (at < d->destroyAt) {
        // Listed only on the first request; later ones just bring the time forward.
        if (d->destroyAt == kNever) impl_->timedDestroys.push_back(object);
        d->destroyAt = at;  // the earliest request wins
    }
}

std::vector<Object> Program::objects() const {
    std::vector<Object> out;
    out.reserve(impl_->order.size());
    for (std::uint32_t i : impl_->order) {
        // Hidden objects are included. Dead ones can still be in `order` until the next sweep.
        if (impl_->slots[i].alive) out.emplace_back(const_cast<Program*>(this), i, impl_->slots[i].generation);
    }
    return out;
}

std::vector<Object> Program::findByName(std::string_view name) const {
    std::vector<Object> out;
    for (const Object& o : objects()) {
        if (impl_->slots[o.index()].name == name) out.push_back(o);
    }
    return out;
}

std::size_t Program::countTag(std::string_view tag) const {
    std::size_t n = 0;
    for (std::uint32_t i : impl_->order) {
        if (impl_->slots[i].alive && impl_->slots[i].tag == tag) ++n;
    }
    return n;
}

const ComponentType* Program::componentType(Object object, std::size_t slot) const {
    const ObjectData* d = data(object);
    return d && slot < d->types.size() ? d->types[slot] : nullptr;
}

std::size_t Program::taskCount() const { return impl_->tasks.pending(); }

// ---------------------------------------------------------------------------------------
// Component and Game

// A hidden object's components start no tasks (they would end at once anyway).
void Component::startThunk(float seconds, Thunk thunk) {
    if (!self_.active()) return;
    // Records the epoch of this moment, so the task loses its owner when the object is next
    // hidden, even if it is shown again before the delay is over.
    program_->impl_->tasks.startDelayed({self_.index(), self_.generation(), slot_, epoch_}, program_->time(), seconds,
                                        thunk);
}

void Component::startTask(std::unique_ptr<StepTask> task) {
    if (!self_.active()) return;
    program_->impl_->tasks.startSteps({self_.index(), self_.generation(), slot_, epoch_}, program_->time(),
                                      std::move(task));
}

SharedFields& Game::shared() const { return program_->shared(); }
Store& Game::store() const { return program_->store(); }
float Game::frameTime() const { return program_->frameTime(); }
double Game::time() const { return program_->time(); }
float Game::timeScale() const { return program_->timeScale(); }
void Game::setTimeScale(float scale) const { program_->setTimeScale(scale); }
bool Game::keyPressed(Key key) const { return program_->keys().wasPressed(key); }
bool Game::keyReleased(Key key) const { return program_->keys().wasReleased(key); }
Object Game::spawn(Template what, Vec3 position) const { return program_->spawn(what, position); }
Object Game::findWithTag(std::string_view tag) const { return program_->findWithTag(tag); }
void Game::destroy(Object object) const { program_->destroy(object, 0.0); }
void Game::destroy(Object object, float seconds) const { program_->destroy(object, static_cast<double>(seconds)); }
// The switch happens at the start of the next frame, so the calling code and the rest of this
// frame still run in the old scene.
void Game::loadScene(int index) const { program_->requestScene(index); }
std::int32_t Game::randomInt(std::int32_t n) const { return program_->random().integer(n); }
float Game::randomRange(float lo, float hi) const { return program_->random().range(lo, hi); }
void Game::log(std::string_view line) const { program_->log(line); }

// ---------------------------------------------------------------------------------------
// Object

namespace {
// name() and tag() return references, so a dead handle needs a string that outlives the call.
const std::string kEmpty;
}

bool Object::alive() const { return Program::dataOf(*this) != nullptr; }

const std::string& Object::name() const {
    auto* d = Program::dataOf(*this);
    return d ? d->name : kEmpty;
}

const std::string& Object::tag() const {
    auto* d = Program::dataOf(*this);
    return d ? d->tag : kEmpty;
}

bool Object::active() const { return alive() && program_->impl_->activeInHierarchy(index_); }

// Only the object's own flag: it can be on while a parent keeps the object hidden, in which case
// active() is false.
bool Object::activeSelf() const {
    auto* d = Program::dataOf(*this);
    return d && d->activeSelf;
}

void Object::setActive(bool shown) const {
    if (alive()) program_->impl_->setActive(index_, shown);
}

Vec3 Object::position() const { return alive() ? program_->impl_->worldPosition(index_) : Vec3{}; }

void Object::setPosition(Vec3 p) const {
    auto* d = Program::dataOf(*this);
    if (!d) return;
    Vec3 parentWorld{};
    // Positions are stored relative to the parent: world x 12 under a parent at 5 is stored as 7.
    if (d->parent != kNone) parentWorld = program_->impl_->worldPosition(d->parent);
    setLocalPosition(p - parentWorld);
}

Vec3 Object::localPosition() const {
    auto* d = Program::dataOf(*this);
    return d ? d->local : Vec3{};
}

void Object::setLocalPosition(Vec3 p) const {
    auto* d = Program::dataOf(*this);
    if (!d) return;
    d->local = p;
    // Marks this object only. A simulated child does not move along with it, because
    // followSimulatedBodies sets the child back to where its body is.
    d->movedByCode = true;
}

void Object::translate(Vec2 delta) const {
    const Vec3 p = localPosition();
    setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
}

Object Object::parent() const {
    auto* d = Program::dataOf(*this);
    if (!d || d->parent == kNone) return {};
    return program_->impl_->handle(d->parent);
}

// The pointer leads into the slot, as do those of the accessors below, so it must not be kept
// across a spawn.
UiLabel* Object::label() const {
    auto* d = Program::dataOf(*this);
    return d && d->label ? &*d->label : nullptr;
}
UiImage* Object::image() const {
    auto* d = Program::dataOf(*this);
    return d && d->image ? &*d->image : nullptr;
}
UiButton* Object::button() const {
    auto* d = Program::dataOf(*this);
    return d && d->button ? &*d->button : nullptr;
}
Animator* Object::animator() const {
    auto* d = Program::dataOf(*this);
    return d && d->animator ? &*d->animator : nullptr;
}
SoundSource* Object::sound() const {
    auto* d = Program::dataOf(*this);
    return d && d->sound ? &*d->sound : nullptr;
}

// Looks for an image first, then the animator's current state, then the sprite of the definition.
// A state without pictures falls through to the sprite.
std::string Object::picture() const {
    auto* d = Program::dataOf(*this);
    if (!d) return {};
    if (d->image) return d->image->picture;
    if (d->animator) {
        const bool paused = program_->timeScale() == 0.0f;
        if (const AnimState* s = d->animator->current(paused); s && !s->pictures.empty()) {
            // The sequence advances with game time, so a paused world holds still.
            const auto frame = static_cast<std::size_t>(std::floor(program_->time() * static_cast<double>(s->framesPerSecond)));
            // At 10 pictures a second and time 1.25 the count is 12, which in a sequence of 5
            // shows index 2. It runs from program time, not from when the state was entered, so
            // objects in the same state stay in step.
            return s->pictures[frame % s->pictures.size()];
        }
    }
    if (d->def && d->def->sprite) return d->def->sprite->picture;
    return {};
}

const ObjectDef* Object::def() const {
    auto* d = Program::dataOf(*this);
    return d ? d->def : nullptr;
}

bool Object::hasBody() const {
    auto* d = Program::dataOf(*this);
    return d && d->body >= 0;
}

void Object::addForce(Vec2 force) const {
    auto* d = Program::dataOf(*this);
    if (d && d->body >= 0) program_->impl_->physics->addForce(d->body, force);
}

Vec2 Object::velocity() const {
    auto* d = Program::dataOf(*this);
    return d && d->body >= 0 ? program_->impl_->physics->velocity(d->body) : Vec2{};
}

void Object::setVelocity(Vec2 v) const {
    auto* d = Program::dataOf(*this);
    if (d && d->body >= 0) program_->impl_->physics->setVelocity(d->body, v);
}

// This and the setters below do nothing when the object is dead or lacks the part, so callers need
// not ask first.
void Object::setText(std::string_view text) const {
    if (UiLabel* l = label()) l->text = std::string(text);
}
void Object::setFill(float amount) const {
    if (UiImage* i = image()) i->setFill(amount);
}
void Object::setImageEnabled(bool enabled) const {
    if (UiImage* i = image()) i->enabled = enabled;
}
void Object::setFlag(std::string_view flag, bool value) const {
    if (Animator* a = animator()) a->setFlag(flag, value);
}

Component* Object::componentAt(std::size_t i) const {
    auto* d = Program::dataOf(*this);
    return d && i < d->components.size() ? d->components[i].get() : nullptr;
}

std::size_t Object::componentCount() const {
    auto* d = Program::dataOf(*this);
    return d ? d->components.size() : 0;
}

std::string_view Template::name() const { return def_ ? std::string_view(def_->name) : std::string_view{}; }

// Null for an unknown index, which is how requestScene knows to refuse it.
const SceneDef* Catalog::scene(int index) const {
    auto it = scenes.find(index);
    return it == scenes.end() ? nullptr : &it->second;
}

const TreeDef* Catalog::findTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

}  // namespace wr
