#pragma once
// The program object: owns the game's class-level fields, the saved progress store, the loaded
// scene with its objects, physics and delayed tasks, the time scale and the input of the
// frame. Front ends (the window, the scenario driver) feed it one frame of input at a time
// and persist the store when it says so; it never reads a clock, a file or a device.
//
// One frame, in this order (deterministic: the same scene, store and input give the same
// result on every run):
//   1. A pending scene load request takes effect: the old scene is destroyed with its
//      components and tasks; the new scene's objects are built, then every component of a
//      shown object wakes (scene order), then every one starts (scene order).
//      Start steps still pending (objects spawned or first shown since) run here too.
//   2. Frame time = 1/60 s x time scale; game time advances by it.
//   3. Physics: one fixed 1/60 s step for each 1/60 s of game time the frame covers (none at
//      time scale 0, twenty at 20). A body whose object the code moved since the last steps
//      (a scrolling piece) moves a like share in each step, arriving where its object is in
//      the last one; a body the simulation moves and the code put somewhere is put there
//      once, before the first. The frame's pushes (`Object::addForce`) act in every step, a
//      kick (`Object::addStepForce`) in the first alone. Then the contacts that began or
//      ended are delivered, in the order they happened, first to the components of one
//      object, then the other's. In a frame of several steps, a contact that ended and began
//      again (the same two objects) is not delivered; and after the contacts of each step,
//      objects that handlers destroyed at once leave the physics, as they would have left it
//      before the next step at time scale 1: the ends of their contacts are delivered there
//      (to the others), and their contacts in the later steps are not. The objects themselves
//      go in 7 as always. At time scale 1 a frame is one step, and none of this changes it.
//   4. Input: the game's input rules (`adaptInput`) have had their say at the frame's start;
//      the keys pressed and released in this frame are set. Then key-pressing buttons (scene
//      data `"pressesKey"`) add their key: those under a pointer going down or clicked by a
//      script, then, until nothing more changes, those mapped to a key now pressed. So for
//      every component and every mapped button of this frame such a press is the key itself
//      (it presses, never releases; its own bindings, if any, run as any button's do).
//      Only then do buttons pressed (by a mapped key, by a pointer going down, by a script,
//      in that order) run their bindings in binding order; then the button actions called
//      directly run.
//   5. Start steps of objects shown or spawned during 3 and 4; then the frame tick of every
//      component of every shown object, in scene order (objects in the order they were
//      built or spawned, components in their order on the object). An object spawned or
//      first shown during the ticks has its first tick in the next frame; a later object that
//      a tick hides stops ticking at once, and one that has started and is shown again by an
//      earlier tick ticks in this frame.
//   6. Delayed tasks due by now, in order of due time and then of start.
//   7. Destroys that are due (requested "at once" in this frame, or whose delay has
//      elapsed); then, when a stored value changed in this frame, the store is persisted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/class_fields.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/frame_input.hpp"
#include "engine/runtime/frame_time.hpp"
#include "engine/runtime/key_bindings.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/base/random.hpp"
#include "engine/data/scene_def.hpp"
#include "engine/save/store.hpp"

namespace wr {

class ComponentRegistry;
struct ComponentType;
struct ActionDesc;

class Program {
public:
    static constexpr double kFrameSeconds = wr::kFrameSeconds;

    // The first frame loads `firstScene`.
    explicit Program(const Catalog& catalog, std::uint64_t seed = 1, int firstScene = 0);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Called at the end of a frame in which a stored value changed, and at a scene switch;
    // returns false when the store could not be written (it is offered again next frame).
    std::function<bool(const Store&)> persist;
    // Writes the store at exit (close), when set; else persist does. Nothing is offered
    // after it, so it is the last chance for a save that has been failing.
    std::function<bool(const Store&)> persistAtExit;
    // The development log.
    std::function<void(std::string_view)> logSink;
    // Told of an exception that game code let out, with the object, component and step that
    // failed; the frame goes on with the next component.
    std::function<void(std::string_view)> onFault;
    // The game's own rules for raw input, applied at the start of each frame (for instance:
    // losing focus during a run pauses it as Escape would).
    std::function<void(const Program&, FrameInput&)> adaptInput;

    // The player's settings, kept beside the save (not in the game's store): less motion on
    // screen (effects that move the view leave it still), no sound, the loudness of the music
    // (the looped tunes) and of the effects (every other sound) in percent, a short pulse of
    // the phone or the gamepad when the cat is hit, and bolder outlines on what hurts. Front
    // ends load them, apply them and save them when they change; menus may change them too.
    // Muting silences everything and leaves the two volumes as they are.
    bool reducedMotion = false;
    bool muted = false;
    int musicVolume = 100;
    int effectsVolume = 100;
    bool vibration = true;
    bool highContrast = false;
    // The longest pulse of vibration the game asked for in this frame, in milliseconds (0:
    // none); set afresh every frame, asked for only while `vibration` is on. Front ends read
    // it after each frame, as they read the sounds.
    int pulseMs = 0;
    // Sets the saved progress aside where a damaged one would go (the session sets it: the
    // save slot's keepAside); false when it could not, and nothing is then erased.
    std::function<bool()> keepSaveAside;
    // The player's keys for jumping, sliding, the skill and pausing: the front ends turn the
    // keys pressed into the game's keys with them (key_bindings.hpp).
    KeyBindings keyBindings;
    // Whether the game may end itself (a desktop window may; a browser page may not), and
    // whether it has asked to; the front end ends the loop after the frame.
    bool canQuit = false;
    bool quitRequested = false;

    void frame(const FrameInput& input);
    // Writes the store now if anything changed.
    void flush();
    // At exit: the scene is taken apart (its components have their last word) and the store
    // is written. The program runs no more frames after this.
    void close();

    // --- services for components (see Game in component.hpp) ---
    // The game's class-level fields (class_fields.hpp): one object of type `T`, made at the
    // first use with its initial values.
    template <class T>
    T& fields() const {
        return fields_.get<T>();
    }
    Store& store() { return store_; }
    const Store& store() const { return store_; }
    float frameTime() const { return frameTime_; }
    double time() const { return time_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    const KeyFrame& keys() const { return keys_; }
    void requestScene(int index);
    // A fresh start, as on the very first: at the next scene load the saved progress is set
    // aside (keepSaveAside), the store emptied and saved, the class-level fields made anew
    // and the first scene loaded. When the save cannot be set aside, the first scene loads
    // with the progress as it was, after a line on the log.
    void startOver();
    Object spawn(Template what, Vec3 position);
    Object findWithTag(std::string_view tag) const;
    void destroy(Object object, double seconds);
    Random& random() { return random_; }
    void log(std::string_view line);

    // --- inspection, for front ends, the scenario driver and tests ---
    std::uint64_t frameCount() const { return frame_; }
    int sceneIndex() const { return sceneIndex_; }  // -1 before the first scene
    bool scenePending() const { return pendingScene_ >= 0; }
    int pendingScene() const { return pendingScene_; }  // -1 when none is
    std::vector<Object> objects() const;                // live objects in scene order
    std::vector<Object> findByName(std::string_view name) const;
    std::size_t countTag(std::string_view tag) const;
    const ComponentType* componentType(Object object, std::size_t slot) const;
    // Delayed tasks that will still run (merged starts counted one by one).
    std::size_t pendingTasks() const;
    // Entries the task queue holds: what the tasks cost in memory.
    std::size_t taskEntries() const;
    const Catalog& catalog() const { return catalog_; }
    // Seconds of real time (frames of 1/60 s, whatever the time scale) during which nothing
    // the engine schedules can change what is shown or heard: 0 when something may change in
    // the next frame (a scene to load, start steps, a playing animation or a body the
    // simulation moves while game time runs), else the time until the first delayed task or
    // timed destroy comes due (never, at time scale 0) or a sound that does not loop ends;
    // infinity when nothing is due. A component's own tick can still change anything: the
    // front end that rests on this also watches what the frames draw (game_loop.hpp).
    double stillFor() const;

private:
    friend class Object;
    friend class Component;
    friend class Game;
    struct Impl;
    void runFrame(const FrameInput& input);

    const Catalog& catalog_;
    mutable ClassFieldsSlot fields_;
    Store store_;
    Random random_;
    KeyFrame keys_;
    double time_ = 0.0;
    double physicsBacklog_ = 0.0;
    float frameTime_ = 0.0f;
    float timeScale_ = 1.0f;
    std::uint64_t frame_ = 0;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    int firstScene_ = 0;
    bool startOver_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wr
