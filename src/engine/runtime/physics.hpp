#pragma once
// 2D physics for one loaded scene, on Box2D. Only this pair of files includes Box2D.
//
// Body kinds, as scene data gives them, and what they become:
//   dynamic    simulated (gravity, forces, collisions); the object follows the body.
//   kinematic  a follower: a solid piece that goes where its object goes (ground pieces);
//              dynamic bodies stand on it.
//   static     the same, for pieces that do not move (a Box2D kinematic body at rest, so
//              that it can be moved like the others if its object moves after all).
// A follower whose colliders are all triggers (a fish bone, an enemy, a skill object, the
// clean-up edge) is a trigger piece, kept out of Box2D: it has no weight and pushes nothing, so
// all Box2D would do with it is find what it overlaps, at the cost of a body of its own to
// integrate and an island to solve in every step. Before each step the engine itself tests its
// colliders against every other enabled collider (Box2D's own overlap test, with the bodies
// where they stand as that step looks for contacts), and a touch begins, ends, and ends when
// either body is disabled or destroyed, exactly as a Box2D sensor's contact would if the piece
// were a weightless dynamic body there: it meets a scrolling piece and the still clean-up
// object, a skill object and an enemy, the hero and anything. Box2D itself makes no contacts
// between two bodies that are both non-dynamic: two solid followers never meet, and nothing in
// the game expects them to.
//
// How a follower goes where its object goes (`follow`, before each step): a body that is not
// exactly where its object is meant to be for that step is put there (`SetTransform`: a jump,
// a first move, a guess that went wrong); then it is given the velocity that takes it over
// the step exactly to where the object is expected for the next step. Box2D finds a step's
// contacts before it moves anything, so while a step looks for contacts the body is at its
// object's place for that step, as if it had been put there; and a body that keeps a steady
// pace is never put anywhere again: its broad-phase box stretches the way it goes and is
// renewed only every few steps, where a body put somewhere in every step is re-inserted and
// looked up for new pairs in every step. The one exception is a solid follower within reach
// of a solid simulated body (a ground piece near the hero): moving, it would sweep into the
// body's side and Box2D's time of impact would push the body along, so it is put at each
// step's place and stands still over the step, as every follower once did. `place` puts a
// body somewhere at once and stops it (a body shown).
//
// Contact events are collected during a step (and when a body is disabled or destroyed while
// touching) and handed out afterwards; no game code runs inside the physics engine.
//
// A frame whose game time is longer than one step runs several steps in a row, with no game
// code between them. Forces come in two kinds for that: `addForce` is a push the game keeps up
// (added again in every frame tick), so it acts in every step until the next frame's ticks
// (`reapplyFrameForces` before each later step of a frame, `endFrameForces` once the frame's
// steps are done); `addStepForce` is a kick that acts in the next step alone, whatever the
// frame's length. In a frame of one step the two are the same. A frame with no step (the
// time scale at 0) lets every force added for it lapse (`dropForces`): no game time passes
// for it to act over, and kept, a pause's pushes would add up to one kick at the end of it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/data/scene_def.hpp"
#include "engine/runtime/frame_time.hpp"

namespace wr {

class Physics {
public:
    using BodyId = std::int32_t;
    static constexpr float kStep = static_cast<float>(kFrameSeconds);

    struct Event {
        std::uint32_t a = 0;  // object indices, as given to `create`
        std::uint32_t b = 0;
        bool begin = true;
    };

    explicit Physics(Vec2 gravity);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    BodyId create(const BodyDef& body, const std::vector<ColliderDef>& colliders, Vec2 position, std::uint32_t object);
    void destroy(BodyId id);
    void setEnabled(BodyId id, bool enabled);

    // True for bodies the simulation moves (dynamic ones); the others follow their object.
    bool simulated(BodyId id) const;
    // True while an enabled body is one the simulation moves: the next step may move it
    // (nothing sleeps here, so a body at rest counts too).
    bool anySimulated() const;
    // Puts a body at `position` now, at rest (a follower) or with its velocity (a simulated one).
    void place(BodyId id, Vec2 position);
    // A follower before a step: at `at` when the step looks for contacts (put there if it is not
    // exactly there), and moved by velocity to `next` over the step.
    void follow(BodyId id, Vec2 at, Vec2 next);
    // True while a follower has a velocity: the next step moves it.
    bool moving(BodyId id) const;
    // How many times a body has been put somewhere rather than moved (for benchmarks and tests).
    std::uint64_t placements() const;
    Vec2 position(BodyId id) const;
    // Acts from the next step until the end of the next frame's steps (see above). Forces move
    // simulated bodies only: a follower ignores them, as a kinematic body does.
    void addForce(BodyId id, Vec2 force);
    // Acts over the next step only.
    void addStepForce(BodyId id, Vec2 force);
    void reapplyFrameForces();
    void endFrameForces();
    void dropForces();
    Vec2 velocity(BodyId id) const;
    // Sets a simulated body's velocity; a follower's is the engine's, and stays so.
    void setVelocity(BodyId id, Vec2 v);

    void step();
    // Moves the events collected so far into `out` (appending).
    void takeEvents(std::vector<Event>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wr
