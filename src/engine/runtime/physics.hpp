#pragma once
// 2D physics for one loaded scene, on Box2D. Only this pair of files includes Box2D.
//
// Body kinds, as scene data gives them, and what they become:
//   dynamic    simulated (gravity, forces, collisions); the object follows the body.
//   kinematic  a solid piece moved by its object's position (ground pieces): placed from the
//              object before each step; dynamic bodies stand on it.
//   static     the same, for pieces that do not move.
// A body whose colliders are all triggers is simulated as a weightless dynamic body pinned to
// its object before every step. Box2D makes no contacts between two bodies that are both
// non-dynamic; pinning trigger bodies this way makes every pair the game expects to meet
// report its contacts: a scrolling piece and the still clean-up object, a skill object and an
// enemy, the hero and anything. Only two solid non-dynamic pieces never meet, and nothing in
// the game expects them to.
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
    void place(BodyId id, Vec2 position);
    Vec2 position(BodyId id) const;
    // Acts from the next step until the end of the next frame's steps (see above).
    void addForce(BodyId id, Vec2 force);
    // Acts over the next step only.
    void addStepForce(BodyId id, Vec2 force);
    void reapplyFrameForces();
    void endFrameForces();
    void dropForces();
    Vec2 velocity(BodyId id) const;
    void setVelocity(BodyId id, Vec2 v);

    void step();
    // Moves the events collected so far into `out` (appending).
    void takeEvents(std::vector<Event>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wr
