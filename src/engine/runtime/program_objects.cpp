// The lifecycle of scene objects: building them from scene data, showing and hiding them
// (wake and start steps), destroying them, and loading and unloading whole scenes.

#include <algorithm>

#include "engine/base/check.hpp"
#include "engine/runtime/game_time.hpp"
#include "engine/runtime/program_impl.hpp"
#include "engine/runtime/registry.hpp"

namespace wr {

namespace {

// Turns the links of a tree's scene data into handles of the objects built from it.
class TreeLinks final : public LinkResolver {
public:
    // Keeps references to both lists, so it must not outlive them; build makes it as a local once
    // `built` is complete.
    TreeLinks(const std::vector<Object>& built, const std::vector<Object>& scene) : built_(built), scene_(scene) {}
    Object object(const ObjectLink& link) const override {
        // A name wins over the index. Names need not be unique: the first live match in scene
        // order is taken, and a name nobody bears gives an empty handle.
        if (!link.sceneObject.empty()) {
            for (const Object& o : scene_) {
                if (o.alive() && o.name() == link.sceneObject) return o;
            }
            return {};
        }
        // With three objects built, indexes 0 to 2 resolve; -1 or 3 gives an empty handle instead
        // of failing.
        if (link.index < 0 || static_cast<std::size_t>(link.index) >= built_.size()) return {};
        return built_[static_cast<std::size_t>(link.index)];
    }

private:
    const std::vector<Object>& built_;
    const std::vector<Object>& scene_;  // the loaded scene's own objects, in file order
};

}  // namespace

Program::Impl::Impl(Program& p)
    : program(p),
      pool(&p),
      tasks(
          p.onFault,
          [this](const TaskQueue::Owner& o) -> Component* {
              // Finds the component a delayed task belongs to, or null when the object is gone,
              // the slot does not exist or the epoch has moved on. A task started at epoch 4 finds
              // nothing once onHidden has raised the component to 5, even if the object is shown
              // again since.
              ObjectData* d = pool.find(Object(&program, o.object, o.generation));
              if (!d || o.slot >= d->components.size()) return nullptr;
              Component* c = d->components[o.slot].get();
              return c->epoch_ == o.epoch ? c : nullptr;
          },
          [this](const TaskQueue::Owner& o) { return place(o.object, o.slot, "delayed task"); }) {}

std::string Program::Impl::place(std::uint32_t object, std::size_t slot, std::string_view step) const {
    const ObjectData& d = pool.at(object);
    std::string s = "object \"" + d.name + "\"";
    // A slot without a type leaves the component out of the message, so a fault can still be
    // reported with the object and the step alone.
    if (slot < d.types.size() && d.types[slot]) s += ", component \"" + d.types[slot]->name + "\"";
    s += ", ";
    s += step;
    return s;
}

// --- activation ---

void Program::Impl::onShown(std::uint32_t i) {
    ObjectData& d = pool.at(i);
    if (d.body >= 0) {
        physics->setEnabled(d.body, true);
        placeBody(i);
    }
    // Each showing plays the sound from its beginning: a sound cut off by hiding does not resume
    // where it stopped.
    if (d.sound) {
        d.sound->playing = true;
        d.sound->playedFor = 0.0;
        ++d.sound->starts;
    }
    // While a scene is being built, only bodies and sounds are switched on here; loadScene wakes
    // the components once all objects exist.
    if (!building) wakeAndQueue(i);
}

void Program::Impl::onHidden(std::uint32_t i) {
    ObjectData& d = pool.at(i);
    // Switching the body off may end contacts, so the events are collected right away, while the
    // object is still in the pool.
    if (d.body >= 0) {
        physics->setEnabled(d.body, false);
        collectPhysicsEvents();
    }
    if (d.sound) d.sound->playing = false;
    for (auto& c : d.components) ++c->epoch_;  // ends its tasks
}

void Program::Impl::wakeAndQueue(std::uint32_t i) {
    // Works through the handle and looks the object up again for every slot, because a wake step
    // runs game code that may destroy this very object or make the pool grow.
    const Object h = pool.handle(i);
    bool unstarted = false;
    for (std::size_t s = 0;; ++s) {
        ObjectData* d = pool.find(h);
        if (!d || s >= d->components.size()) break;
        Component& c = *d->components[s];
        if (!c.woke_) {
            // Set before the call, so a wake step that hides and shows its own object is not woken
            // a second time, and one that throws is not retried.
            c.woke_ = true;
            guard(i, s, "wake", [&] { c.wake(); });
        }
        unstarted = unstarted || !c.started_;
    }
    // The same object may be queued twice, or be gone by the time the queue runs; runPendingStarts
    // copes with both. An object whose components have all started is not queued again.
    if (unstarted) pendingStarts.push_back(h);
}

// Visits `i` and the descendants whose shown state follows it.
template <class F>
void Program::Impl::forShownSubtree(std::uint32_t i, F&& f) {
    f(i);
    // A copy, since `f` may run game code that changes the list of children. A child hidden by its
    // own flag is skipped with all below it: it is hidden before and after, so nothing changes for
    // it.
    const std::vector<std::uint32_t> kids = pool.at(i).children;
    for (std::uint32_t k : kids) {
        if (pool.alive(k) && pool.activeSelf(k)) forShownSubtree(k, f);
    }
}

void Program::Impl::setActive(std::uint32_t i, bool shown) {
    if (pool.activeSelf(i) == shown) return;
    const std::uint32_t parent = pool.parent(i);
    const bool parentsShown = parent == ObjectData::kNone || pool.activeInHierarchy(parent);
    // The flag changes before the visits, so wake steps already see the new state. Under a hidden
    // parent only the flag changes; showing the parent later reaches this object through
    // forShownSubtree.
    pool.setActiveSelf(i, shown);
    if (!parentsShown) return;  // still hidden by a parent
    forShownSubtree(i, [&](std::uint32_t n) {
        if (shown) {
            onShown(n);
        } else {
            onHidden(n);
        }
    });
}

void Program::Impl::runPendingStarts() {
    // Starts may show or spawn objects, which join the queue and start here too.
    for (std::size_t q = 0; q < pendingStarts.size(); ++q) {
        const Object h = pendingStarts[q];
        for (std::size_t s = 0;; ++s) {
            ObjectData* d = pool.find(h);
            // An object hidden before its turn leaves the queue with its remaining components
            // unstarted; wakeAndQueue queues it again when it is next shown.
            if (!d || s >= d->components.size() || !pool.activeInHierarchy(h.index())) break;  // starts when shown
            Component& c = *d->components[s];
            if (c.started_) continue;
            // Marked before the call, so a second queue entry for the object, or a start step that
            // throws, never leads to a second start.
            c.started_ = true;
            guard(h.index(), s, "start", [&] { c.start(); });
        }
    }
    pendingStarts.clear();
}

// --- building ---

// Builds the objects of `tree`; the first one goes to `rootPosition` when given. Returns the
// handles in tree order. A loaded scene's objects wake later, once the whole scene is built;
// a spawned copy wakes here.
std::vector<Object> Program::Impl::build(const TreeDef& tree, const std::optional<Vec3>& rootPosition) {
    std::vector<Object> built;
    built.reserve(tree.objects.size());
    // First pass: every object and component is made before any link is resolved, so a field may
    // refer to an object that comes later in the tree.
    for (std::size_t n = 0; n < tree.objects.size(); ++n) {
        const ObjectDef& def = tree.objects[n];
        const std::uint32_t i = pool.allocate();
        ObjectData& d = pool.at(i);
        d.def = &def;
        d.name = def.name;
        d.tag = def.tag;
        pool.setActiveSelf(i, def.active);
        d.local = (n == 0 && rootPosition) ? *rootPosition : def.position;
        if (def.parent >= 0) {
            // The parent's handle is read from `built`, so it must be there already: object 2 may
            // hang from 0 or 1, not from 2 or 3.
            WR_CHECK(static_cast<std::size_t>(def.parent) < n, "a parent comes before its children in a tree");
            pool.attach(i, built[static_cast<std::size_t>(def.parent)].index());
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
            s.continues = def.sound->continues;
            d.sound = s;
        }
        if (def.animator) d.animator = Animator(def.animator->flags, def.animator->states);
        const Object h = pool.handle(i);
        for (std::size_t s = 0; s < def.components.size(); ++s) {
            const ComponentType* type = def.components[s].type;
            std::unique_ptr<Component> c = type->create();
            // These are set after create() returns, so a component's constructor cannot use its
            // program or its object yet.
            c->program_ = &program;
            c->self_ = h;
            c->slot_ = static_cast<std::uint16_t>(s);
            d.components.push_back(std::move(c));
            d.types.push_back(type);
        }
        built.push_back(h);
    }

    // While the scene itself is built, its objects are `built`; a template instance placed in
    // the scene file finds them there.
    const TreeLinks links(built, building ? built : sceneObjects);
    // Second pass: fills in fields and button bindings. Values address fields by their position in
    // the type's list, and components by the slot order of the first pass.
    for (std::size_t n = 0; n < tree.objects.size(); ++n) {
        const ObjectDef& def = tree.objects[n];
        ObjectData& d = pool.at(built[n].index());
        for (std::size_t s = 0; s < def.components.size(); ++s) {
            const ComponentDef& cs = def.components[s];
            for (const auto& [fieldIndex, value] : cs.values) {
                cs.type->fields[fieldIndex].apply(*d.components[s], value, links);
            }
        }
        if (def.button) {
            for (const BindingDef& b : def.button->onClick) {
                // The name is left empty, so a binding can only reach an object of the same tree.
                d.bindings.push_back({links.object(ObjectLink{b.object, {}}), b.componentSlot, b.action});
            }
        }
    }

    // Third pass: bodies need world positions, which are right only once all parents are attached.
    // An object with colliders but no body of its own gets a default BodyDef.
    for (std::size_t n = 0; n < tree.objects.size(); ++n) {
        const ObjectDef& def = tree.objects[n];
        const std::uint32_t i = built[n].index();
        if (def.body || !def.colliders.empty()) {
            ObjectData& d = pool.at(i);
            const Vec3 p = pool.worldPosition(i);
            d.body = physics->create(def.body.value_or(BodyDef{}), def.colliders, {p.x, p.y}, i);
            d.simulated = physics->simulated(d.body);
            d.placedAt = {p.x, p.y};
            if (!pool.activeInHierarchy(i)) physics->setEnabled(d.body, false);
        }
        pool.enlist(i);  // in tree order, before anything of the game runs
    }
    // Everything is in place before the first wake (a spawned copy wakes here, at once).
    for (const Object& o : built) {
        // Checked afresh for each object, as the wake step of an earlier one may have destroyed or
        // hidden it.
        if (pool.find(o) && pool.activeInHierarchy(o.index())) onShown(o.index());
    }
    return built;
}

// --- destroying ---

void Program::Impl::destroyNow(std::uint32_t i) {
    // Takes the subtree apart from the bottom up: for A with child B and grandchild C, the order
    // is C, B, A. The children are copied because each one detaches itself from this object, and
    // the check here covers those that a destroyed step has already removed.
    if (!pool.alive(i)) return;
    ObjectData& d = pool.at(i);
    const std::vector<std::uint32_t> kids = d.children;
    for (std::uint32_t k : kids) destroyNow(k);
    tellDestroyed(i);
    if (d.body >= 0) {
        physics->destroy(d.body);  // the survivors hear of the contacts ending
        d.body = -1;
        d.simulated = false;
        // Must come before the release, while the index still belongs to this object.
        collectPhysicsEvents();
    }
    pool.detach(i);
    pool.release(i);
}

void Program::Impl::runDueDestroys(double now) {
    if (timedDestroys.empty()) return;
    std::vector<Object> due;
    std::vector<Object> keep;
    for (const Object& o : timedDestroys) {
        const ObjectData* d = pool.find(o);
        if (!d) continue;
        // The tolerance keeps a rounding error in the summed game time from putting the destroy
        // off by a frame.
        if (d->destroyAt <= now + kTimeTolerance) {
            due.push_back(o);
        } else {
            keep.push_back(o);
        }
    }
    // The list is replaced before anything is destroyed, so entries added by destroyed steps go
    // into the new list and are not lost.
    timedDestroys.swap(keep);
    for (const Object& o : due) {
        // Destroying one due object takes its children along, and they may be due as well.
        if (pool.find(o)) destroyNow(o.index());
    }
}

// --- scenes ---

void Program::Impl::tellDestroyed(std::uint32_t i) {
    ObjectData& d = pool.at(i);
    for (std::size_t s = 0; s < d.components.size(); ++s) {
        Component& c = *d.components[s];
        // A component that woke but never started hears nothing.
        if (c.started_) guard(i, s, "destroyed", [&] { c.destroyed(); });
    }
}

void Program::Impl::unloadScene() {
    const std::vector<std::uint32_t> order = pool.order();  // a last word may spawn
    for (std::uint32_t i : order) {
        if (pool.alive(i)) tellDestroyed(i);
    }
    // The clearing follows the last words, so whatever they still spawned, scheduled or queued
    // goes too; objects spawned there get no destroyed step.
    physics.reset();  // reports nothing
    pool.clear();
    pendingStarts.clear();
    timedDestroys.clear();
    sceneObjects.clear();
    contacts.clear();
    injected.clear();
    tasks.clear();
}

void Program::Impl::loadScene(const SceneDef& scene) {
    unloadScene();
    physics = std::make_unique<Physics>(scene.gravity);
    // The flag holds back the wakes and also makes links by name search the list being built, as
    // `sceneObjects` stays empty until build returns.
    building = true;
    sceneObjects = build(scene.tree, std::nullopt);
    building = false;
    const std::vector<Object>& built = sceneObjects;
    for (const Object& o : built) {
        if (pool.find(o) && pool.activeInHierarchy(o.index())) wakeAndQueue(o.index());
    }
    // Runs after the last wake, so every start step finds the shown objects of the scene awake.
    runPendingStarts();
}

}  // namespace wr
