#pragma once
// The scene objects of the loaded scene: their data in storage that never moves, their
// hierarchy, their scene order, and the lists the frame walks. Internal to the program;
// components see objects only through `Object` handles.
//
// Each object has a small slot (its generation, parent, whether it is shown, and where its
// data is) in one contiguous array, which every handle look-up reads; its data lives in a
// deque that only grows while a scene is loaded, so a reference to an object's data or part
// (label, image, button, animator, sound) stays valid whatever is spawned meanwhile, until
// that object is destroyed or its scene unloaded. A destroyed object's storage is reused by a
// later spawn with a new generation, which old handles detect; the copy still comes last in
// the scene order.
//
// What the frame visits of every object (the frame ticks, the bodies, the sounds, the buttons)
// is kept in dense lists in scene order: an object joins them when it is built or spawned and
// leaves them, with the scene order, at the sweep after it was destroyed. Whether an object is
// shown is kept up to date by every show and hide, so a walk asks it at each object as it goes.

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/sound.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

struct ComponentType;
struct ObjectDef;

// What an object holds besides its slot: all of it stays in place while the object lives.
struct ObjectData {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    std::string name;
    std::string tag;
    Vec3 local{};
    std::vector<std::uint32_t> children;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<const ComponentType*> types;
    const ObjectDef* def = nullptr;
    std::optional<UiLabel> label;
    std::optional<UiImage> image;
    std::optional<UiButton> button;
    std::vector<FrameInput::Call> bindings;
    std::optional<SoundSource> sound;
    std::optional<Animator> animator;
    Color tint{};  // how its picture is drawn: multiplied colour and opacity (looks only)
    Physics::BodyId body = -1;
    bool simulated = false;    // its body is one the simulation moves
    bool movedByCode = false;  // a simulated body must be placed where the code put the object
    Vec2 placedAt{};           // where a non-simulated body was last placed
    bool leftPhysics = false;  // destroyed at the end of this frame, its body already out
    double destroyAt = kNever;
};

class ObjectPool {
public:
    explicit ObjectPool(Program* program) : program_(program) {}

    // A fresh live object, shown and without a parent, at the end of the scene order.
    std::uint32_t allocate();
    // Once its parts, components and body are in place: joins the frame's lists, at their
    // ends. The objects of one build join in the order they were allocated.
    void enlist(std::uint32_t i);
    // Frees an object that has been taken apart; it leaves the scene order and the frame's
    // lists, and its storage may be reused, after the next sweep.
    void release(std::uint32_t i);
    // Drops every object (components first: a component may hold handles only).
    void clear();

    bool alive(std::uint32_t i) const { return slots_[i].generation != 0; }
    ObjectData& at(std::uint32_t i) { return *slots_[i].data; }
    const ObjectData& at(std::uint32_t i) const { return *slots_[i].data; }
    // The live data a handle names, or null when the handle is empty or its object gone.
    ObjectData* find(const Object& o) {
        if (o.program() != program_ || o.generation() == 0 || o.index() >= slots_.size()) return nullptr;
        const Slot& s = slots_[o.index()];
        return s.generation == o.generation() ? s.data : nullptr;
    }
    const ObjectData* find(const Object& o) const { return const_cast<ObjectPool*>(this)->find(o); }
    Object handle(std::uint32_t i) const { return Object(program_, i, slots_[i].generation); }

    // Live objects (and, until the next sweep, freed ones) in scene order.
    const std::vector<std::uint32_t>& order() const { return order_; }
    // After the frame's destroys: the freed objects leave the order and the lists.
    void sweepOrder();

    // --- the frame's lists, in scene order (freed objects stay in them until the next sweep) ---
    // A component whose type has a frame tick of its own.
    struct Ticking {
        Component* component;
        std::uint32_t object;
        std::uint16_t slot;
    };
    const std::vector<Ticking>& ticking() const { return ticking_; }
    const std::vector<std::uint32_t>& bodies() const { return bodies_; }    // objects with a body
    const std::vector<std::uint32_t>& sounds() const { return sounds_; }    // with a sound
    const std::vector<std::uint32_t>& buttons() const { return buttons_; }  // with a button

    // --- hierarchy ---
    void attach(std::uint32_t child, std::uint32_t parent);
    void detach(std::uint32_t child);
    std::uint32_t parent(std::uint32_t i) const { return slots_[i].parent; }
    bool activeSelf(std::uint32_t i) const { return slots_[i].activeSelf; }
    // Shows or hides the object itself; whether it and its descendants are shown follows.
    void setActiveSelf(std::uint32_t i, bool shown);
    // Shown itself and all its parents shown.
    bool activeInHierarchy(std::uint32_t i) const { return slots_[i].shown; }
    Vec3 worldPosition(std::uint32_t i) const;
    Vec3 parentWorldPosition(std::uint32_t i) const;

private:
    // What a handle look-up and a walk's "is it shown" read, for every object side by side.
    struct Slot {
        ObjectData* data = nullptr;
        std::uint32_t generation = 0;  // 0 while the storage is free
        std::uint32_t parent = ObjectData::kNone;
        bool activeSelf = true;
        bool shown = true;  // activeSelf of it and of all its parents
    };

    // Brings `shown` of `i` and of the descendants that follow it up to date.
    void updateShown(std::uint32_t i);

    Program* program_;
    std::deque<ObjectData> data_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> released_;  // freed since the last sweep, still in the order
    std::vector<std::uint32_t> order_;
    std::vector<Ticking> ticking_;
    std::vector<std::uint32_t> bodies_;
    std::vector<std::uint32_t> sounds_;
    std::vector<std::uint32_t> buttons_;
    bool orderDirty_ = false;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace wr
