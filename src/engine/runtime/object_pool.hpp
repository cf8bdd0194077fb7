#pragma once
// The scene objects of the loaded scene: their data in slots that never move, their
// hierarchy, and their scene order. Internal to the program; components see objects only
// through `Object` handles.
//
// Slots live in a deque that only grows while a scene is loaded, so a reference to an
// object's data or part (label, image, button, animator, sound) stays valid whatever is
// spawned meanwhile, until that object is destroyed or its scene unloaded. A destroyed
// object's slot is reused by a later spawn with a new generation, which old handles detect.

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

struct ObjectData {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    std::uint32_t generation = 0;  // 0 while the slot is free
    bool alive = false;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    Vec3 local{};
    std::uint32_t parent = kNone;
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
    bool movedByCode = false;  // a simulated body must be placed where the code put the object
    Vec2 placedAt{};           // where a non-simulated body was last placed
    bool leftPhysics = false;  // destroyed at the end of this frame, its body already out
    double destroyAt = kNever;
};

class ObjectPool {
public:
    explicit ObjectPool(Program* program) : program_(program) {}

    // A fresh live slot at the end of the scene order.
    std::uint32_t allocate();
    // Frees a slot whose object has been taken apart; it leaves the scene order, and may be
    // reused, after the next sweep.
    void release(std::uint32_t i);
    // Drops every object (components first: a component may hold handles only).
    void clear();

    ObjectData& at(std::uint32_t i) { return slots_[i]; }
    const ObjectData& at(std::uint32_t i) const { return slots_[i]; }
    // The live data a handle names, or null when the handle is empty or its object gone.
    ObjectData* find(const Object& o);
    const ObjectData* find(const Object& o) const;
    Object handle(std::uint32_t i) const { return Object(program_, i, slots_[i].generation); }

    // Live objects (and, until the next sweep, freed ones) in scene order.
    const std::vector<std::uint32_t>& order() const { return order_; }
    void sweepOrder();

    // --- hierarchy ---
    void attach(std::uint32_t child, std::uint32_t parent);
    void detach(std::uint32_t child);
    // Shown itself and all its parents shown.
    bool activeInHierarchy(std::uint32_t i) const;
    Vec3 worldPosition(std::uint32_t i) const;
    Vec3 parentWorldPosition(std::uint32_t i) const;

private:
    Program* program_;
    std::deque<ObjectData> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> released_;  // freed since the last sweep, still in the order
    std::vector<std::uint32_t> order_;
    bool orderDirty_ = false;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace wr
