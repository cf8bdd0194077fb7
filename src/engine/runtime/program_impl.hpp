#pragma once
// The program's insides, shared by its source files: the object pool, physics, contacts,
// delayed tasks and the steps that build, show, hide and destroy objects. Nothing outside
// src/engine/runtime/program*.cpp, object.cpp and component.cpp includes this.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/guard.hpp"
#include "engine/runtime/object_pool.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/task_queue.hpp"

namespace wr {

struct Program::Impl {
    explicit Impl(Program& p);

    Program& program;
    ObjectPool pool;
    std::vector<Object> pendingStarts;
    std::vector<Object> timedDestroys;
    std::vector<Object> sceneObjects;  // built from the loaded scene's file, in its order
    std::unique_ptr<Physics> physics;
    std::vector<Physics::Event> rawEvents;
    struct PendingContact {
        Object a, b;
        std::string tagA, tagB;
        bool begin;
        int step = 0;  // the frame's physics step it came from; 0 before the first
    };
    std::vector<PendingContact> contacts;  // collected, delivered after the next physics step
    std::vector<FrameInput::InjectedContact> injected;
    struct BodyMove {
        std::uint32_t object;
        Vec2 from, to;   // where its body was placed, and where the object is now
        bool putByCode;  // a simulated body whose object the code put somewhere
    };
    std::vector<BodyMove> moves;  // of the frame's physics steps
    // While the contacts of a frame of several steps are delivered: their number, and the
    // objects that handlers destroyed at once meanwhile.
    int deliveringSteps = 0;
    std::vector<Object> leaving;
    TaskQueue tasks;
    bool building = false;  // wakes wait until the whole scene is built

    // --- faults: the message is made only when something failed ---
    // `object "Cat1", component "nyawa", tick`
    std::string place(std::uint32_t object, std::size_t slot, std::string_view step) const;
    template <class F>
    void guard(std::uint32_t object, std::size_t slot, std::string_view step, F&& f) {
        guarded(
            program.onFault, [&] { return place(object, slot, step); }, std::forward<F>(f));
    }

    // --- lifecycle (program_objects.cpp) ---
    std::vector<Object> build(const TreeDef& tree, const std::optional<Vec3>& rootPosition);
    void setActive(std::uint32_t i, bool shown);
    void runPendingStarts();
    void destroyNow(std::uint32_t i);
    void tellDestroyed(std::uint32_t i);  // the components' destroyed steps
    void runDueDestroys(double now);
    void loadScene(const SceneDef& scene);
    void unloadScene();

    // --- the frame's parts (program.cpp) ---
    void collectPhysicsEvents(int step = 0);
    // Delivers the collected contacts, step by step (see runFrame).
    void deliverContacts(int steps);
    // In a frame of several steps, after the contacts of one step: objects that the handlers
    // destroyed at once leave the physics now, as they would have left it before the next
    // step at time scale 1; the contacts they end are delivered at once, to the others, and
    // their contacts in the later steps are not delivered.
    void leaveBeforeLaterSteps();
    void leavePhysics(std::uint32_t i);
    void deliver(const Object& target, const Contact& contact, bool begin);
    void placeBody(std::uint32_t i);
    // Before the frame's steps: the bodies whose objects moved since the last steps, and the
    // followers still moving. Before step `step` of `steps`: each follower at that share of the
    // way, moving by velocity towards the next share (after the last, towards where the next
    // frame would put it at the same pace); each simulated body the code put somewhere, there.
    void gatherMoves();
    void moveBodies(int step, int steps);
    // In a frame of several steps, drops the pairs of an end and a later begin of the same
    // contact among `contacts` from `first` on.
    void dropContactsThatCameBack(std::size_t first);
    void followSimulatedBodies();
    void updateSounds();
    bool pressable(const Object& button) const;  // shown, interactable, a button
    // Adds to the frame's keys those of the key-pressing buttons pointed at, clicked, or
    // mapped to a key already pressed (step 4 of the frame).
    void pressKeysOfButtons(const std::vector<Object>& pointed, const std::vector<Object>& clicked);
    void press(const Object& button);
    void call(const FrameInput::Call& c);

private:
    void onShown(std::uint32_t i);
    void onHidden(std::uint32_t i);
    void wakeAndQueue(std::uint32_t i);
    template <class F>
    void forShownSubtree(std::uint32_t i, F&& f);
};

}  // namespace wr
