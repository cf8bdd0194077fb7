#pragma once
// The one header a game component includes: the component base and the runtime services
// it may use. Nothing here knows about windows, files or data formats.
//
// Lifecycle of a component (the frame order is documented in program.hpp):
//   wake     once, when its object is first shown (at once for a spawned copy; after the whole
//            scene is built for a loaded scene);
//   start    once, after every wake of the scene and before the first contact and frame tick
//            of the object;
//   tick     every frame while its object is shown;
//   contactBegin / contactEnd  after the physics step, before the frame ticks;
//   button actions, registered by name, when a bound button is pressed;
//   destroyed  once, when its object is destroyed or its scene unloaded, if it has started:
//            the last word of a component that must keep something (it may write the store
//            and class-level fields; the scene around it is being taken apart).
// Hiding the object stops its ticks and ends all delayed tasks of its components; showing it
// again resumes the ticks (wake and start are not run again).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/class_fields.hpp"
#include "engine/runtime/key_bindings.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/base/math.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

class Store;
template <class C>
class TypeBuilder;  // how a component type describes itself: engine/runtime/type_builder.hpp

// Contact delivered to a component: the other object and its tag when the contact happened.
struct Contact {
    Object other;
    std::string tag;
};

// A task that resumes step by step. `step` runs once when the task is started and then each
// time it resumes; it says when it wants to resume next.
class StepTask {
public:
    struct Resume {
        enum class Kind : std::uint8_t { Done, NextFrame, After } kind = Kind::Done;
        float seconds = 0.0f;
    };
    static Resume done() { return {Resume::Kind::Done, 0.0f}; }
    // The next frame in which game time advances (a paused game holds the task).
    static Resume nextFrame() { return {Resume::Kind::NextFrame, 0.0f}; }
    static Resume after(float seconds) { return {Resume::Kind::After, seconds}; }

    virtual ~StepTask() = default;
    virtual Resume step() = 0;
};

// The runtime as a component sees it.
class Game {
public:
    explicit Game(Program* program) : program_(program) {}

    // The game's class-level fields, of the one type the game keeps them in (class_fields.hpp).
    template <class T>
    T& fields() const;
    Store& store() const;

    // Game time is real time multiplied by the time scale; frame time is the game time of
    // this frame (0 while the time scale is 0).
    float frameTime() const;
    // The game time of one physics step, 1/60 s: a frame lasts one step at time scale 1 and
    // twenty at 20.
    float stepTime() const;
    double time() const;
    float timeScale() const;
    // Takes effect from the next frame on.
    void setTimeScale(float scale) const;

    bool keyPressed(Key key) const;
    bool keyReleased(Key key) const;

    // Copies a template into the scene at `position`, with no rotation. The copy wakes at
    // once and starts before its first contact and frame tick. An empty template spawns
    // nothing and returns an empty handle.
    Object spawn(Template what, Vec3 position) const;
    // The first shown object bearing `tag`, in scene order.
    Object findWithTag(std::string_view tag) const;
    // Destroys at the end of this frame, or `seconds` of game time from now; when several
    // requests are made for one object, the earliest wins.
    void destroy(Object object) const;
    void destroy(Object object, float seconds) const;
    // Takes effect after the current frame; the rest of the caller runs first.
    void loadScene(int index) const;

    // The player's settings: less motion (shaking the view should leave it still), no sound,
    // the music's and the effects' volumes (0 to 100, kept within), vibration on a hit, and
    // bolder outlines (program.hpp).
    bool reducedMotion() const;
    void setReducedMotion(bool on) const;
    bool muted() const;
    void setMuted(bool on) const;
    int musicVolume() const;
    void setMusicVolume(int percent) const;
    int effectsVolume() const;
    void setEffectsVolume(int percent) const;
    bool vibration() const;
    void setVibration(bool on) const;
    bool highContrast() const;
    void setHighContrast(bool on) const;
    // Asks for a pulse of vibration of `ms` milliseconds in this frame (the longest asked for
    // wins); nothing while the player has vibration off.
    void pulse(int ms) const;
    // Erases the progress for a fresh start, the old save set aside (Program::startOver).
    void startOver() const;
    // The first object of the scene with that name, shown or not; none when there is none.
    Object findNamed(std::string_view name) const;
    // The player's own keys (key_bindings.hpp), for menus that show or change them.
    KeyBindings& keyBindings() const;
    // Ending the game from a menu, where the platform allows it.
    bool canQuit() const;
    void quit() const;

    std::int32_t randomInt(std::int32_t n) const;  // [0, n)
    float randomRange(float lo, float hi) const;   // [lo, hi]
    void log(std::string_view line) const;

private:
    ClassFieldsSlot& fieldsSlot() const;

    Program* program_;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void wake() {}
    virtual void start() {}
    virtual void tick() {}
    virtual void contactBegin(const Contact&) {}
    virtual void contactEnd(const Contact&) {}
    virtual void destroyed() {}

    Object object() const { return self_; }

protected:
    Game game() const { return Game(program_); }

    // Starts a delayed task that resumes with the member function `Fn` of this component
    // after `seconds` of game time: `startTask<&nyawa::JedaBertahan>(2.1f)`. The task ends,
    // unrun, when this component's object is hidden or destroyed.
    template <auto Fn>
    void startTask(float seconds);
    // The same for a continuation that has no further effect when it runs again straight
    // after itself (it sets a field to a fixed value): `startIdempotentTask<&spawnlaba::
    // BolehPanggil>(panggilawal)`. Tasks it starts at one moment of game time (every frame of
    // a pause) may then resume as one, which no one can tell from resuming each of them.
    template <auto Fn>
    void startIdempotentTask(float seconds);
    // Starts a step-by-step task owned by this component; its first step runs at once.
    void startTask(std::unique_ptr<StepTask> task);

private:
    friend class Program;
    using Thunk = void (*)(Component&);
    void startThunk(float seconds, Thunk thunk, bool idempotent);

    template <class M>
    struct MemberClass;
    template <class C>
    struct MemberClass<void (C::*)()> {
        using type = C;
    };

    Program* program_ = nullptr;
    Object self_;
    std::uint32_t epoch_ = 0;  // bumped when the object is hidden: older tasks are ended
    // The delayed tasks' stream its last start joined (task_queue.hpp), to find it again at once.
    std::uint32_t taskStream_ = 0xFFFFFFFFu;
    std::uint16_t slot_ = 0;  // position among its object's components
    bool woke_ = false;
    bool started_ = false;
};

template <class T>
T& Game::fields() const {
    return fieldsSlot().template get<T>();
}

template <auto Fn>
void Component::startTask(float seconds) {
    using C = typename MemberClass<decltype(Fn)>::type;
    startThunk(
        seconds, [](Component& c) { (static_cast<C&>(c).*Fn)(); }, false);
}

template <auto Fn>
void Component::startIdempotentTask(float seconds) {
    using C = typename MemberClass<decltype(Fn)>::type;
    startThunk(
        seconds, [](Component& c) { (static_cast<C&>(c).*Fn)(); }, true);
}

}  // namespace wr
