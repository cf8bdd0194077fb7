#include "engine/runtime/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/check.hpp"

namespace wr {

namespace {

class Listener final : public b2ContactListener {
public:
    explicit Listener(std::vector<Physics::Event>& events) : events_(events) {}

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        const auto a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        const auto b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a == b) return;  // two colliders of one object
        events_.push_back({a, b, begin});
    }

    std::vector<Physics::Event>& events_;
};

}  // namespace

struct Physics::Impl {
    struct Slot {
        b2Body* body = nullptr;
        bool simulated = false;
        bool trigger = false;           // a follower whose colliders are all triggers
        b2Vec2 frameForce{0.0f, 0.0f};  // the sum of this frame's `addForce`s
        b2Vec2 stepForce{0.0f, 0.0f};   // the sum of the kicks waiting for the next step
    };

    explicit Impl(Vec2 gravity) : world(b2Vec2(gravity.x, gravity.y)), listener(events) {
        world.SetContactListener(&listener);
        // Nothing sleeps: followers and resting heroes must keep their contacts up to date.
        world.SetAllowSleeping(false);
        // Forces are cleared after each step by `step`, so that a frame's pushes can be added
        // again before its later steps.
        world.SetAutoClearForces(false);
    }

    Slot& slot(BodyId id) {
        WR_CHECK(id >= 0 && static_cast<std::size_t>(id) < slots.size() && slots[static_cast<std::size_t>(id)].body,
                 "a body id names a live body");
        return slots[static_cast<std::size_t>(id)];
    }
    const Slot& slot(BodyId id) const {
        WR_CHECK(id >= 0 && static_cast<std::size_t>(id) < slots.size() && slots[static_cast<std::size_t>(id)].body,
                 "a body id names a live body");
        return slots[static_cast<std::size_t>(id)];
    }

    std::vector<Event> events;
    b2World world;
    Listener listener;
    std::vector<Slot> slots;
    std::vector<BodyId> freeIds;
    std::vector<BodyId> pushed;          // bodies with a frame force, each once
    std::vector<BodyId> kicked;          // bodies with a kick waiting for the next step, each once
    std::vector<BodyId> solidSimulated;  // simulated bodies with a collider that is not a trigger
    std::uint64_t placements = 0;

    // True when a solid simulated body is within `reach` of `body`'s colliders: a step that
    // moved `body` by velocity could sweep into it.
    bool nearSolidSimulated(const b2Body* body, float reach) const {
        b2AABB box;
        bool any = false;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& a = f->GetAABB(0);
            if (any) {
                box.Combine(a);
            } else {
                box = a;
                any = true;
            }
        }
        if (!any) return false;
        for (BodyId id : solidSimulated) {
            const b2Body* other = slots[static_cast<std::size_t>(id)].body;
            if (!other->IsEnabled()) continue;
            const float margin = reach + other->GetLinearVelocity().Length() * Physics::kStep;
            const b2Vec2 r(margin, margin);
            for (const b2Fixture* f = other->GetFixtureList(); f; f = f->GetNext()) {
                if (f->IsSensor()) continue;
                b2AABB near = f->GetAABB(0);
                near.lowerBound -= r;
                near.upperBound += r;
                if (b2TestOverlap(near, box)) return true;
            }
        }
        return false;
    }
};

Physics::Physics(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

Physics::~Physics() {
    // Tearing the world down must not report contacts to anyone.
    impl_->world.SetContactListener(nullptr);
}

Physics::BodyId Physics::create(const BodyDef& wanted, const std::vector<ColliderDef>& colliders, Vec2 position,
                                std::uint32_t object) {
    bool allTriggers = !colliders.empty();
    for (const auto& c : colliders) allTriggers = allTriggers && c.trigger;
    const bool simulated = wanted.type == BodyType::Dynamic;
    const bool trigger = !simulated && allTriggers;

    b2BodyDef def;
    // A static solid piece is a kinematic body at rest: as still as a static one, and it can be
    // moved like the others if its object moves after all.
    def.type = simulated || trigger ? b2_dynamicBody : b2_kinematicBody;
    def.position.Set(position.x, position.y);
    def.fixedRotation = wanted.fixedRotation || trigger;
    def.gravityScale = trigger ? 0.0f : wanted.gravityScale;
    def.linearDamping = trigger ? 0.0f : wanted.linearDamping;
    def.userData.pointer = object;
    b2Body* body = impl_->world.CreateBody(&def);

    for (const auto& c : colliders) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fixture;
        if (c.shape == ColliderDef::Shape::Box) {
            box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, b2Vec2(c.offset.x, c.offset.y), 0.0f);
            fixture.shape = &box;
        } else {
            circle.m_radius = c.radius;
            circle.m_p.Set(c.offset.x, c.offset.y);
            fixture.shape = &circle;
        }
        fixture.isSensor = c.trigger;
        fixture.friction = c.friction;
        fixture.density = c.density;
        body->CreateFixture(&fixture);
    }
    if (simulated && wanted.mass > 0.0f) {
        b2MassData mass;
        body->GetMassData(&mass);
        mass.mass = wanted.mass;
        body->SetMassData(&mass);
    }
    if (trigger) {
        // Its centre of mass on its origin, as a kinematic body's is: a step then moves its
        // position by exactly velocity x step, with nothing of the colliders' layout rounded in.
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }

    BodyId id;
    if (!impl_->freeIds.empty()) {
        id = impl_->freeIds.back();
        impl_->freeIds.pop_back();
    } else {
        id = static_cast<BodyId>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    impl_->slots[static_cast<std::size_t>(id)] = {body, simulated, trigger};
    if (simulated && !allTriggers) impl_->solidSimulated.push_back(id);
    return id;
}

void Physics::destroy(BodyId id) {
    auto& s = impl_->slot(id);
    impl_->world.DestroyBody(s.body);  // reports the end of its touching contacts
    s = {};
    auto& pushed = impl_->pushed;
    pushed.erase(std::remove(pushed.begin(), pushed.end(), id), pushed.end());
    auto& kicked = impl_->kicked;
    kicked.erase(std::remove(kicked.begin(), kicked.end(), id), kicked.end());
    auto& solid = impl_->solidSimulated;
    solid.erase(std::remove(solid.begin(), solid.end(), id), solid.end());
    impl_->freeIds.push_back(id);
}

void Physics::setEnabled(BodyId id, bool enabled) { impl_->slot(id).body->SetEnabled(enabled); }

bool Physics::simulated(BodyId id) const { return impl_->slot(id).simulated; }

bool Physics::anySimulated() const {
    for (const Impl::Slot& s : impl_->slots) {
        if (s.body && s.simulated && s.body->IsEnabled()) return true;
    }
    return false;
}

void Physics::place(BodyId id, Vec2 p) {
    auto& s = impl_->slot(id);
    s.body->SetTransform(b2Vec2(p.x, p.y), 0.0f);
    ++impl_->placements;
    if (!s.simulated) s.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

namespace {

// Where a step of `kStep` takes a coordinate at velocity `v`, rounded as Box2D's integration
// rounds it (`c += h * v`; a follower's centre of mass is its origin).
float stepped(float from, float v) {
    const float moved = Physics::kStep * v;
    return from + moved;
}

// A velocity that takes `from` to exactly `to` in one step: (to - from) / step, nudged by a
// unit in the last place while the step's rounding misses `to`. Nearly always the first guess
// lands; a coordinate it cannot reach is left for the next placement to put right.
float velocityOnto(float from, float to) {
    float v = (to - from) / Physics::kStep;
    for (int tries = 0; tries < 4; ++tries) {
        const float reached = stepped(from, v);
        if (reached == to) break;
        v = std::nextafter(v, reached < to ? INFINITY : -INFINITY);
    }
    return v;
}

// How far from a solid simulated body a solid piece keeps, besides the step's travel, to be
// moved by velocity: more than Box2D's fat boxes (0.1) and skins, so that no pair it could
// meet in the step is missed.
constexpr float kSolidClearance = 0.5f;

}  // namespace

void Physics::follow(BodyId id, Vec2 at, Vec2 next) {
    auto& s = impl_->slot(id);
    WR_CHECK(!s.simulated, "only a body the simulation does not move follows its object");
    const b2Vec2 now = s.body->GetPosition();
    if (now.x != at.x || now.y != at.y) {
        s.body->SetTransform(b2Vec2(at.x, at.y), 0.0f);  // a jump, or a guess gone wrong
        ++impl_->placements;
    }
    const b2Vec2 v(velocityOnto(at.x, next.x), velocityOnto(at.y, next.y));
    // A solid piece near a solid simulated body stays in place for the step: moving, it would
    // sweep into it, and Box2D's time of impact would push it along (an arriving ground piece
    // carried the cat off the ground). Such a piece is put at each step's place instead.
    const float travel = kStep * v.Length();
    if (!s.body->IsEnabled() || (next.x == at.x && next.y == at.y) ||
        (!s.trigger && impl_->nearSolidSimulated(s.body, travel + kSolidClearance))) {
        s.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        return;
    }
    s.body->SetLinearVelocity(v);
}

bool Physics::moving(BodyId id) const {
    const b2Vec2 v = impl_->slot(id).body->GetLinearVelocity();
    return v.x != 0.0f || v.y != 0.0f;
}

std::uint64_t Physics::placements() const { return impl_->placements; }

Vec2 Physics::position(BodyId id) const {
    const b2Vec2 p = impl_->slot(id).body->GetPosition();
    return {p.x, p.y};
}

void Physics::addForce(BodyId id, Vec2 f) {
    auto& s = impl_->slot(id);
    if (!s.simulated) return;  // a follower goes where its object goes
    s.body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    if (std::find(impl_->pushed.begin(), impl_->pushed.end(), id) == impl_->pushed.end()) impl_->pushed.push_back(id);
    s.frameForce += b2Vec2(f.x, f.y);
}

void Physics::addStepForce(BodyId id, Vec2 f) {
    auto& s = impl_->slot(id);
    if (!s.simulated) return;
    s.body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    if (std::find(impl_->kicked.begin(), impl_->kicked.end(), id) == impl_->kicked.end()) impl_->kicked.push_back(id);
    s.stepForce += b2Vec2(f.x, f.y);
}

void Physics::reapplyFrameForces() {
    for (BodyId id : impl_->pushed) {
        auto& s = impl_->slot(id);
        s.body->ApplyForceToCenter(s.frameForce, true);
    }
}

void Physics::endFrameForces() {
    for (BodyId id : impl_->pushed) impl_->slot(id).frameForce.SetZero();
    impl_->pushed.clear();
}

void Physics::dropForces() {
    endFrameForces();
    impl_->world.ClearForces();
    // The kicks still wait for the next step.
    for (BodyId id : impl_->kicked) {
        auto& s = impl_->slot(id);
        s.body->ApplyForceToCenter(s.stepForce, true);
    }
}

Vec2 Physics::velocity(BodyId id) const {
    const b2Vec2 v = impl_->slot(id).body->GetLinearVelocity();
    return {v.x, v.y};
}

void Physics::setVelocity(BodyId id, Vec2 v) {
    auto& s = impl_->slot(id);
    if (s.simulated) s.body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Physics::step() {
    impl_->world.Step(kStep, 8, 3);
    impl_->world.ClearForces();
    for (BodyId id : impl_->kicked) impl_->slot(id).stepForce.SetZero();
    impl_->kicked.clear();
}

void Physics::takeEvents(std::vector<Event>& out) {
    out.insert(out.end(), impl_->events.begin(), impl_->events.end());
    impl_->events.clear();
}

}  // namespace wr
