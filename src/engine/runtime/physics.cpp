#include "engine/runtime/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>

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
        bool pinned = false;
        b2Vec2 frameForce{0.0f, 0.0f};  // the sum of this frame's `addForce`s
        b2Vec2 stepForce{0.0f, 0.0f};   // the sum of the kicks waiting for the next step
    };

    explicit Impl(Vec2 gravity) : world(b2Vec2(gravity.x, gravity.y)), listener(events) {
        world.SetContactListener(&listener);
        // Nothing sleeps: pinned trigger bodies and resting heroes must keep their contacts
        // up to date.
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
    std::vector<BodyId> pushed;  // bodies with a frame force, each once
    std::vector<BodyId> kicked;  // bodies with a kick waiting for the next step, each once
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
    const bool pinned = !simulated && allTriggers;

    b2BodyDef def;
    def.type = simulated || pinned ? b2_dynamicBody
                                   : (wanted.type == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
    def.position.Set(position.x, position.y);
    def.fixedRotation = wanted.fixedRotation || pinned;
    def.gravityScale = pinned ? 0.0f : wanted.gravityScale;
    def.linearDamping = wanted.linearDamping;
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

    BodyId id;
    if (!impl_->freeIds.empty()) {
        id = impl_->freeIds.back();
        impl_->freeIds.pop_back();
    } else {
        id = static_cast<BodyId>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    impl_->slots[static_cast<std::size_t>(id)] = {body, simulated, pinned};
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
    if (s.pinned) s.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

Vec2 Physics::position(BodyId id) const {
    const b2Vec2 p = impl_->slot(id).body->GetPosition();
    return {p.x, p.y};
}

void Physics::addForce(BodyId id, Vec2 f) {
    auto& s = impl_->slot(id);
    if (s.body->GetType() != b2_dynamicBody) return;  // as Box2D itself ignores it
    s.body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    if (std::find(impl_->pushed.begin(), impl_->pushed.end(), id) == impl_->pushed.end()) impl_->pushed.push_back(id);
    s.frameForce += b2Vec2(f.x, f.y);
}

void Physics::addStepForce(BodyId id, Vec2 f) {
    auto& s = impl_->slot(id);
    if (s.body->GetType() != b2_dynamicBody) return;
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

void Physics::setVelocity(BodyId id, Vec2 v) { impl_->slot(id).body->SetLinearVelocity(b2Vec2(v.x, v.y)); }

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
