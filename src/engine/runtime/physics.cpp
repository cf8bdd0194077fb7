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

// Box2D's colliders meet only while their boxes overlap; the boxes take in the skin Box2D
// gives polygons, and an overlap test that counts shapes this close as touching.
constexpr float kBoxSlack = 0.01f;

// A box's edges along x (axis 0) or y (1).
float lowerAlong(const b2AABB& b, int axis) { return axis == 0 ? b.lowerBound.x : b.lowerBound.y; }
float upperAlong(const b2AABB& b, int axis) { return axis == 0 ? b.upperBound.x : b.upperBound.y; }

// The axis `boxes` spread furthest on: by their lower corners.
template <class Boxes, class BoxOf>
int widerAxis(const Boxes& boxes, BoxOf boxOf) {
    b2Vec2 low = boxOf(boxes.front()).lowerBound;
    b2Vec2 high = low;
    for (const auto& b : boxes) {
        low = b2Min(low, boxOf(b).lowerBound);
        high = b2Max(high, boxOf(b).lowerBound);
    }
    return high.y - low.y > high.x - low.x ? 1 : 0;
}

bool boxesMeet(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x - kBoxSlack <= b.upperBound.x && b.lowerBound.x - kBoxSlack <= a.upperBound.x &&
           a.lowerBound.y - kBoxSlack <= b.upperBound.y && b.lowerBound.y - kBoxSlack <= a.upperBound.y;
}

// A collider's shape as Box2D has it: a box or a circle, off the body's origin.
struct ColliderShape {
    b2PolygonShape box;
    b2CircleShape circle;
    bool round = false;

    explicit ColliderShape(const ColliderDef& c) {
        if (c.shape == ColliderDef::Shape::Box) {
            box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, b2Vec2(c.offset.x, c.offset.y), 0.0f);
        } else {
            round = true;
            circle.m_radius = c.radius;
            circle.m_p.Set(c.offset.x, c.offset.y);
        }
    }
    const b2Shape& shape() const {
        if (round) return circle;
        return box;
    }
};

}  // namespace

struct Physics::Impl {
    // A trigger piece's collider touching another collider: one of Box2D's, or another
    // trigger piece's (a touch of two pieces is kept by the one with the lower id).
    struct Touch {
        std::uint16_t shape = 0;
        const b2Fixture* fixture = nullptr;  // the other collider, when Box2D holds it
        BodyId other = -1;                   // otherwise the other trigger piece and its collider
        std::uint16_t otherShape = 0;
        std::uint32_t otherObject = 0;  // for the end
        bool seen = false;              // touching in the step being looked at
    };
    struct Slot {
        b2Body* body = nullptr;  // none for a trigger piece
        bool live = false;
        bool simulated = false;
        b2Vec2 frameForce{0.0f, 0.0f};  // the sum of this frame's `addForce`s
        b2Vec2 stepForce{0.0f, 0.0f};   // the sum of the kicks waiting for the next step
        // A trigger piece's own state: its colliders, where it is, its velocity, whether it
        // takes part.
        std::vector<ColliderShape> shapes;
        b2Vec2 at{0.0f, 0.0f};
        b2Vec2 velocity{0.0f, 0.0f};
        bool enabled = true;
        std::uint32_t object = 0;
        std::vector<Touch> touches;  // oldest first
    };
    // A collider where it stands while a step looks for contacts.
    struct Placed {
        b2AABB box;
        b2Transform xf;
        const b2Shape* shape = nullptr;
        const b2Fixture* fixture = nullptr;  // Box2D's, or null for a trigger piece's
        BodyId trigger = -1;
        std::uint16_t index = 0;
        std::uint32_t object = 0;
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
        WR_CHECK(id >= 0 && static_cast<std::size_t>(id) < slots.size() && slots[static_cast<std::size_t>(id)].live,
                 "a body id names a live body");
        return slots[static_cast<std::size_t>(id)];
    }
    const Slot& slot(BodyId id) const {
        WR_CHECK(id >= 0 && static_cast<std::size_t>(id) < slots.size() && slots[static_cast<std::size_t>(id)].live,
                 "a body id names a live body");
        return slots[static_cast<std::size_t>(id)];
    }

    void touchTriggers();
    // Ends the touches of a trigger piece, or of a body Box2D holds, as Box2D ends a body's
    // contacts when it is disabled or destroyed.
    void endTouches(BodyId trigger, const b2Body* body);

    std::vector<Event> events;
    b2World world;
    Listener listener;
    std::vector<Slot> slots;
    std::vector<BodyId> freeIds;
    std::vector<BodyId> pushed;          // bodies with a frame force, each once
    std::vector<BodyId> kicked;          // bodies with a kick waiting for the next step, each once
    std::vector<BodyId> solidSimulated;  // simulated bodies with a collider that is not a trigger
    std::vector<BodyId> triggers;        // the trigger pieces, oldest first
    std::size_t touching = 0;            // their touches
    std::vector<Placed> placed;          // for each step: the enabled colliders, pieces' first
    std::vector<std::uint32_t> byLeft;   // and those in order along the axis swept
    int sweptAxis = 0;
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
        const std::vector<Reachable>& all = reachable();
        if (all.empty()) return false;
        // Only those whose boxes could come within reach along the axis they lie in order on.
        const int axis = reachAxis;
        const float from = lowerAlong(box, axis) - (reach + widestReach + kBoxSlack);
        const float to = upperAlong(box, axis) + reach + farthestTravel + kBoxSlack;
        auto it = std::lower_bound(all.begin(), all.end(), from,
                                   [axis](const Reachable& r, float x) { return lowerAlong(r.box, axis) < x; });
        for (; it != all.end() && lowerAlong(it->box, axis) <= to; ++it) {
            const float margin = reach + it->travel;
            const b2Vec2 r(margin, margin);
            b2AABB near = it->box;
            near.lowerBound -= r;
            near.upperBound += r;
            if (b2TestOverlap(near, box)) return true;
        }
        return false;
    }

    // A solid collider of an enabled simulated body, as the followers look around before a
    // step: its box and how far its body goes in a step.
    struct Reachable {
        b2AABB box;
        float travel = 0.0f;
    };
    // Those colliders, in order along the axis they spread furthest on; made again when a step,
    // a placing, a new velocity or a body coming or going may have changed them.
    const std::vector<Reachable>& reachable() const {
        if (!reachableStale) return reachables;
        reachableStale = false;
        reachables.clear();
        widestReach = 0.0f;
        farthestTravel = 0.0f;
        for (BodyId id : solidSimulated) {
            const b2Body* other = slots[static_cast<std::size_t>(id)].body;
            if (!other->IsEnabled()) continue;
            const float travel = other->GetLinearVelocity().Length() * Physics::kStep;
            for (const b2Fixture* f = other->GetFixtureList(); f; f = f->GetNext()) {
                if (!f->IsSensor()) reachables.push_back({f->GetAABB(0), travel});
            }
        }
        if (reachables.empty()) return reachables;
        reachAxis = widerAxis(reachables, [](const Reachable& r) -> const b2AABB& { return r.box; });
        for (const Reachable& r : reachables) {
            widestReach = std::max(widestReach, upperAlong(r.box, reachAxis) - lowerAlong(r.box, reachAxis) + r.travel);
            farthestTravel = std::max(farthestTravel, r.travel);
        }
        const int axis = reachAxis;
        std::sort(reachables.begin(), reachables.end(), [axis](const Reachable& x, const Reachable& y) {
            return lowerAlong(x.box, axis) < lowerAlong(y.box, axis);
        });
        return reachables;
    }
    void moved() { reachableStale = true; }

    mutable std::vector<Reachable> reachables;
    mutable bool reachableStale = true;
    mutable int reachAxis = 0;
    mutable float widestReach = 0.0f;     // the widest box along the axis, with its travel
    mutable float farthestTravel = 0.0f;  // the farthest a step takes one
};

// What Box2D would find of the trigger pieces if it held them, as the weightless bodies they
// once were there: at the start of each step, each of their colliders touches every collider
// of another body that it overlaps (Box2D's own overlap test, on the bodies where they stand),
// whatever that body is; a touch begins and ends as a sensor's contact does, and ends at once
// when either body is disabled or destroyed. Only the order of the events within one step can
// differ from Box2D's, which numbers its pairs its own way. The pairs to test are found by a
// sweep over the colliders' boxes along the axis they spread furthest on, so that a world of
// many pieces costs about what its pairs do.
void Physics::Impl::touchTriggers() {
    if (triggers.empty()) return;
    placed.clear();
    for (BodyId id : triggers) {
        const Slot& s = slots[static_cast<std::size_t>(id)];
        if (!s.enabled) continue;
        const b2Transform xf(s.at, b2Rot(0.0f));
        for (std::size_t n = 0; n < s.shapes.size(); ++n) {
            Placed& p = placed.emplace_back();
            p.xf = xf;
            p.shape = &s.shapes[n].shape();
            p.shape->ComputeAABB(&p.box, xf, 0);
            p.trigger = id;
            p.index = static_cast<std::uint16_t>(n);
            p.object = s.object;
        }
    }
    // No piece takes part, so none touches anything either (disabling one ends its touches).
    if (placed.empty()) return;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        const auto object = static_cast<std::uint32_t>(b->GetUserData().pointer);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Placed& p = placed.emplace_back();
            p.xf = b->GetTransform();
            p.shape = f->GetShape();
            // The box Box2D keeps of the collider's last move, which holds it where it is.
            p.box = f->GetAABB(0);
            p.fixture = f;
            p.object = object;
        }
    }

    for (BodyId id : triggers) {
        for (Touch& t : slots[static_cast<std::size_t>(id)].touches) t.seen = false;
    }
    // `a` a piece's collider; `b` of a piece with a higher id, or one of Box2D's.
    const auto meet = [&](const Placed& a, const Placed& b) {
        if (a.object == b.object) return;  // two colliders of one object
        if (!b2TestOverlap(a.shape, 0, b.shape, 0, a.xf, b.xf)) return;
        std::vector<Touch>& list = slots[static_cast<std::size_t>(a.trigger)].touches;
        for (Touch& t : list) {
            if (t.shape == a.index && t.fixture == b.fixture && t.other == b.trigger && t.otherShape == b.index) {
                t.seen = true;
                return;
            }
        }
        list.push_back({a.index, b.fixture, b.trigger, b.index, b.object, true});
        ++touching;
        events.push_back({a.object, b.object, true});
    };
    // Along the axis the colliders spread furthest on (x in a run; a world stacked in bands
    // is swept along y).
    const int axis = widerAxis(placed, [](const Placed& p) -> const b2AABB& { return p.box; });
    const auto lower = [axis](const Placed& p) { return lowerAlong(p.box, axis); };
    const auto upper = [axis](const Placed& p) { return upperAlong(p.box, axis); };
    // With as many colliders as in the last step they are nearly always the same ones, nearly
    // in the same order, which an insertion sort puts right in a pass or two.
    const auto before = [&](std::uint32_t x, std::uint32_t y) {
        const float lx = lower(placed[x]);
        const float ly = lower(placed[y]);
        return lx < ly || (lx == ly && x < y);
    };
    if (byLeft.size() != placed.size() || axis != sweptAxis) {
        byLeft.resize(placed.size());
        for (std::uint32_t n = 0; n < byLeft.size(); ++n) byLeft[n] = n;
        std::sort(byLeft.begin(), byLeft.end(), before);
        sweptAxis = axis;
    } else {
        for (std::size_t i = 1; i < byLeft.size(); ++i) {
            const std::uint32_t x = byLeft[i];
            std::size_t j = i;
            for (; j > 0 && before(x, byLeft[j - 1]); --j) byLeft[j] = byLeft[j - 1];
            byLeft[j] = x;
        }
    }
    for (std::size_t i = 0; i < byLeft.size(); ++i) {
        const Placed& p = placed[byLeft[i]];
        for (std::size_t j = i + 1; j < byLeft.size(); ++j) {
            const Placed& q = placed[byLeft[j]];
            if (lower(q) - kBoxSlack > upper(p)) break;
            if (p.trigger < 0 && q.trigger < 0) continue;  // Box2D's own pair
            if (!boxesMeet(p.box, q.box)) continue;
            if (q.trigger < 0 ||
                (p.trigger >= 0 && (p.trigger < q.trigger || (p.trigger == q.trigger && p.index < q.index)))) {
                meet(p, q);
            } else {
                meet(q, p);
            }
        }
    }
    for (BodyId id : triggers) {
        Slot& s = slots[static_cast<std::size_t>(id)];
        std::erase_if(s.touches, [&](const Touch& t) {
            if (t.seen) return false;
            events.push_back({s.object, t.otherObject, false});
            --touching;
            return true;
        });
    }
}

void Physics::Impl::endTouches(BodyId trigger, const b2Body* body) {
    if (touching == 0) return;
    for (BodyId id : triggers) {
        Slot& s = slots[static_cast<std::size_t>(id)];
        std::erase_if(s.touches, [&](const Touch& t) {
            const bool ends = trigger >= 0 ? id == trigger || t.other == trigger
                                           : t.fixture != nullptr && t.fixture->GetBody() == body;
            if (!ends) return false;
            events.push_back({s.object, t.otherObject, false});
            --touching;
            return true;
        });
    }
}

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

    BodyId id;
    if (!impl_->freeIds.empty()) {
        id = impl_->freeIds.back();
        impl_->freeIds.pop_back();
    } else {
        id = static_cast<BodyId>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    Impl::Slot& s = impl_->slots[static_cast<std::size_t>(id)];
    s = {};
    s.live = true;
    s.simulated = simulated;
    s.object = object;

    if (trigger) {
        // Kept out of Box2D: its touches are looked for before each step (touchTriggers).
        for (const auto& c : colliders) s.shapes.emplace_back(c);
        s.at.Set(position.x, position.y);
        impl_->triggers.push_back(id);
        return id;
    }

    b2BodyDef def;
    // A static solid piece is a kinematic body at rest: as still as a static one, and it can be
    // moved like the others if its object moves after all.
    def.type = simulated ? b2_dynamicBody : b2_kinematicBody;
    def.position.Set(position.x, position.y);
    def.fixedRotation = wanted.fixedRotation;
    def.gravityScale = wanted.gravityScale;
    def.linearDamping = wanted.linearDamping;
    def.userData.pointer = object;
    b2Body* body = impl_->world.CreateBody(&def);

    for (const auto& c : colliders) {
        const ColliderShape shape(c);
        b2FixtureDef fixture;
        fixture.shape = &shape.shape();  // Box2D copies it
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
    s.body = body;
    if (simulated && !allTriggers) {
        impl_->solidSimulated.push_back(id);
        impl_->moved();
    }
    return id;
}

void Physics::destroy(BodyId id) {
    auto& s = impl_->slot(id);
    if (s.simulated) impl_->moved();
    if (s.body) {
        impl_->endTouches(-1, s.body);
        impl_->world.DestroyBody(s.body);  // reports the end of its touching contacts
    } else {
        impl_->endTouches(id, nullptr);
        auto& triggers = impl_->triggers;
        triggers.erase(std::remove(triggers.begin(), triggers.end(), id), triggers.end());
    }
    s = {};
    auto& pushed = impl_->pushed;
    pushed.erase(std::remove(pushed.begin(), pushed.end(), id), pushed.end());
    auto& kicked = impl_->kicked;
    kicked.erase(std::remove(kicked.begin(), kicked.end(), id), kicked.end());
    auto& solid = impl_->solidSimulated;
    solid.erase(std::remove(solid.begin(), solid.end(), id), solid.end());
    impl_->freeIds.push_back(id);
}

void Physics::setEnabled(BodyId id, bool enabled) {
    auto& s = impl_->slot(id);
    if (s.body) {
        if (!enabled && s.body->IsEnabled()) impl_->endTouches(-1, s.body);
        s.body->SetEnabled(enabled);
        if (s.simulated) impl_->moved();
    } else {
        if (!enabled && s.enabled) impl_->endTouches(id, nullptr);
        s.enabled = enabled;
    }
}

bool Physics::simulated(BodyId id) const { return impl_->slot(id).simulated; }

bool Physics::anySimulated() const {
    for (const Impl::Slot& s : impl_->slots) {
        if (s.body && s.simulated && s.body->IsEnabled()) return true;
    }
    return false;
}

void Physics::place(BodyId id, Vec2 p) {
    auto& s = impl_->slot(id);
    ++impl_->placements;
    if (!s.body) {
        s.at.Set(p.x, p.y);
        s.velocity.SetZero();
        return;
    }
    s.body->SetTransform(b2Vec2(p.x, p.y), 0.0f);
    if (s.simulated) {
        impl_->moved();
    } else {
        s.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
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
    if (!s.body) {
        // A trigger piece: at `at` while the step looks for touches, then on to `next`.
        if (s.at.x != at.x || s.at.y != at.y) {
            s.at.Set(at.x, at.y);  // a jump, or a guess gone wrong
            ++impl_->placements;
        }
        s.velocity.Set(velocityOnto(at.x, next.x), velocityOnto(at.y, next.y));
        if (!s.enabled || (next.x == at.x && next.y == at.y)) s.velocity.SetZero();
        return;
    }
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
        impl_->nearSolidSimulated(s.body, travel + kSolidClearance)) {
        s.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        return;
    }
    s.body->SetLinearVelocity(v);
}

bool Physics::moving(BodyId id) const {
    const Impl::Slot& s = impl_->slot(id);
    const b2Vec2 v = s.body ? s.body->GetLinearVelocity() : s.velocity;
    return v.x != 0.0f || v.y != 0.0f;
}

std::uint64_t Physics::placements() const { return impl_->placements; }

Vec2 Physics::position(BodyId id) const {
    const Impl::Slot& s = impl_->slot(id);
    const b2Vec2 p = s.body ? s.body->GetPosition() : s.at;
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
    const Impl::Slot& s = impl_->slot(id);
    const b2Vec2 v = s.body ? s.body->GetLinearVelocity() : s.velocity;
    return {v.x, v.y};
}

void Physics::setVelocity(BodyId id, Vec2 v) {
    auto& s = impl_->slot(id);
    if (!s.simulated) return;
    s.body->SetLinearVelocity(b2Vec2(v.x, v.y));
    impl_->moved();
}

void Physics::step() {
    impl_->touchTriggers();
    // The trigger pieces move over the step as Box2D would move a weightless body: by velocity
    // times the step, no more than Box2D's longest move a step.
    for (BodyId id : impl_->triggers) {
        Impl::Slot& s = impl_->slots[static_cast<std::size_t>(id)];
        if (!s.enabled || (s.velocity.x == 0.0f && s.velocity.y == 0.0f)) continue;
        b2Vec2 v = s.velocity;
        const b2Vec2 travel = kStep * v;
        if (b2Dot(travel, travel) > b2_maxTranslationSquared) {
            v *= b2_maxTranslation / travel.Length();
            s.velocity = v;
        }
        s.at += kStep * v;
    }
    impl_->world.Step(kStep, 8, 3);
    impl_->moved();
    impl_->world.ClearForces();
    for (BodyId id : impl_->kicked) impl_->slot(id).stepForce.SetZero();
    impl_->kicked.clear();
}

void Physics::takeEvents(std::vector<Event>& out) {
    out.insert(out.end(), impl_->events.begin(), impl_->events.end());
    impl_->events.clear();
}

}  // namespace wr
