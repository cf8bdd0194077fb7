#pragma once
// Handles to scene objects and templates.
//
// An `Object` is a handle, not a pointer: it knows when its object is gone (destroyed, or its
// scene unloaded), and every operation on a gone or empty handle does nothing and reads as
// empty, so a missing scene object makes an operation do nothing, as the game expects.
//
// Lifetimes: a handle may be kept as long as one likes. A part reference (`label()`,
// `image()`, `button()`, `animator()`, `sound()`, a component from `get`) stays valid until
// its object is destroyed or its scene unloaded, whatever is spawned, shown or hidden
// meanwhile: object storage never moves. Past that, only the handle is safe.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace wr {

class Program;
class Component;
class Animator;
struct UiLabel;
struct UiImage;
struct UiButton;
struct SoundSource;
struct TreeDef;
struct ObjectDef;
struct ObjectData;

class Object {
public:
    Object() = default;
    Object(Program* program, std::uint32_t index, std::uint32_t generation)
        : program_(program), index_(index), gen_(generation) {}

    bool alive() const;
    explicit operator bool() const { return alive(); }

    const std::string& name() const;
    const std::string& tag() const;

    // Shown itself and all its parents shown.
    bool active() const;
    bool activeSelf() const;
    void setActive(bool shown) const;
    void show() const { setActive(true); }
    void hide() const { setActive(false); }

    // World position. Objects never rotate, so their own axes are the world axes.
    Vec3 position() const;
    void setPosition(Vec3 p) const;
    // Position relative to the parent (the world position when there is none).
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p) const;
    void translate(Vec2 delta) const;
    Object parent() const;

    UiLabel* label() const;
    UiImage* image() const;
    UiButton* button() const;
    Animator* animator() const;
    SoundSource* sound() const;
    std::string picture() const;  // the picture shown now, "" when none
    // A colour and opacity its picture is drawn with, for effects that only change the looks
    // (a blink, a red flash); white and opaque by default.
    Color tint() const;
    void setTint(Color tint) const;

    // Physics body. `addForce` is a push that lasts a frame: it acts over all of the next
    // frame's physics steps (one at time scale 1, twenty at 20), as a push added in every frame
    // tick acts all the time at any speed. `addStepForce` is a kick: it acts over the next
    // single step of 1/60 s of game time, so it gives the same impulse at every speed.
    bool hasBody() const;
    void addForce(Vec2 force) const;
    void addStepForce(Vec2 force) const;
    Vec2 velocity() const;
    void setVelocity(Vec2 v) const;

    // Conveniences that do nothing when the part is missing.
    void setText(std::string_view text) const;
    void setFill(float amount) const;
    void setImageEnabled(bool enabled) const;
    void setFlag(std::string_view flag, bool value) const;

    template <class C>
    C* get() const;
    Component* componentAt(std::size_t i) const;
    std::size_t componentCount() const;

    // What scene data said of the object (looks, layout), for front ends.
    const ObjectDef* def() const;

    Program* program() const { return program_; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return gen_; }
    friend bool operator==(const Object& a, const Object& b) {
        return a.program_ == b.program_ && a.index_ == b.index_ && a.gen_ == b.gen_;
    }

private:
    ObjectData* data() const;  // null when empty or gone

    Program* program_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
};

template <class C>
C* Object::get() const {
    const std::size_t n = componentCount();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto* c = dynamic_cast<C*>(componentAt(i))) return c;
    }
    return nullptr;
}

// A stored object (with its children) that can be spawned into the scene.
class Template {
public:
    Template() = default;
    explicit Template(const TreeDef* def) : def_(def) {}
    explicit operator bool() const { return def_ != nullptr; }
    const TreeDef* def() const { return def_; }
    std::string_view name() const;
    friend bool operator==(const Template&, const Template&) = default;

private:
    const TreeDef* def_ = nullptr;
};

}  // namespace wr
