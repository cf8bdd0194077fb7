// Trigger pieces (followers whose colliders are all triggers) are kept out of Box2D, and their
// touches looked for by the engine itself. They must begin and end in exactly the steps in
// which Box2D's own sensors would: here against a plain Box2D world holding the same pieces as
// the weightless sensor bodies they once were, put where the pieces stand before every step.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/runtime/physics.hpp"

namespace wr {
namespace {

using Events = std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>>;

// Events as a sorted list of (lower object, higher object, begin): the order within one step
// is Box2D's own and not part of what is compared.
Events normal(const Events& in) {
    Events out;
    for (auto [a, b, begin] : in) out.emplace_back(std::min(a, b), std::max(a, b), begin);
    std::sort(out.begin(), out.end());
    return out;
}

class Recorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }
    Events take() {
        Events out;
        out.swap(events_);
        return out;
    }

private:
    void record(b2Contact* c, bool begin) {
        const auto a = static_cast<std::uint32_t>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        const auto b = static_cast<std::uint32_t>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a != b) events_.emplace_back(a, b, begin);
    }
    Events events_;
};

// The same bodies in a Box2D world of their own, the trigger pieces as weightless dynamic
// sensor bodies.
struct Reference {
    b2World world{b2Vec2(0.0f, -9.81f)};
    Recorder recorder;
    std::vector<b2Body*> bodies;

    Reference() {
        world.SetContactListener(&recorder);
        world.SetAllowSleeping(false);
        world.SetAutoClearForces(false);
    }

    std::size_t create(const BodyDef& def, const std::vector<ColliderDef>& colliders, Vec2 at, std::uint32_t object) {
        bool allTriggers = true;
        for (const auto& c : colliders) allTriggers = allTriggers && c.trigger;
        const bool simulated = def.type == BodyType::Dynamic;
        const bool trigger = !simulated && allTriggers;
        b2BodyDef b;
        b.type = simulated || trigger ? b2_dynamicBody : b2_kinematicBody;
        b.position.Set(at.x, at.y);
        b.fixedRotation = def.fixedRotation || trigger;
        b.gravityScale = trigger ? 0.0f : def.gravityScale;
        b.userData.pointer = object;
        b2Body* body = world.CreateBody(&b);
        for (const auto& c : colliders) {
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef f;
            if (c.shape == ColliderDef::Shape::Box) {
                box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, b2Vec2(c.offset.x, c.offset.y), 0.0f);
                f.shape = &box;
            } else {
                circle.m_radius = c.radius;
                circle.m_p.Set(c.offset.x, c.offset.y);
                f.shape = &circle;
            }
            f.isSensor = c.trigger;
            f.density = c.density;
            body->CreateFixture(&f);
        }
        if (trigger) {
            b2MassData mass;
            mass.mass = 1.0f;
            mass.center.SetZero();
            mass.I = 0.0f;
            body->SetMassData(&mass);
        }
        bodies.push_back(body);
        return bodies.size() - 1;
    }
};

ColliderDef box(Vec2 size, Vec2 offset, bool trigger) {
    ColliderDef c;
    c.size = size;
    c.offset = offset;
    c.trigger = trigger;
    return c;
}

ColliderDef circle(float radius, Vec2 offset, bool trigger) {
    ColliderDef c;
    c.shape = ColliderDef::Shape::Circle;
    c.radius = radius;
    c.offset = offset;
    c.trigger = trigger;
    return c;
}

BodyDef bodyOf(BodyType type) {
    BodyDef b;
    b.type = type;
    b.fixedRotation = true;
    return b;
}

TEST(PhysicsTriggers, TouchesBeginAndEndInTheStepsBox2DsSensorsWould) {
    Physics physics({0.0f, -9.81f});
    Reference ref;
    std::vector<Physics::BodyId> ids;
    const auto add = [&](const BodyDef& def, const std::vector<ColliderDef>& colliders, Vec2 at, std::uint32_t object) {
        ids.push_back(physics.create(def, colliders, at, object));
        ref.create(def, colliders, at, object);
        return ids.size() - 1;
    };
    // A ground strip, a hero with a trigger of its own standing on it, a solid piece passing
    // high above, and trigger pieces of one or two colliders crossing all of them and each
    // other, one of them still (a clean-up edge).
    add(bodyOf(BodyType::Kinematic), {box({40.0f, 1.0f}, {0.0f, 0.0f}, false)}, {0.0f, -4.0f}, 1);
    const std::size_t hero = add(bodyOf(BodyType::Dynamic),
                                 {box({1.2f, 1.4f}, {0.0f, 0.0f}, false), circle(0.9f, {0.3f, 0.2f}, true)},
                                 {-4.0f, -2.7f}, 2);
    const std::size_t high =
        add(bodyOf(BodyType::Kinematic), {box({3.0f, 0.5f}, {0.0f, 0.0f}, false)}, {12.0f, 3.0f}, 3);
    struct Mover {
        std::size_t body;
        Vec2 from;
        Vec2 pace;
        float bob;  // up and down over the path, through the ground and the high piece
    };
    std::vector<Mover> movers;
    const auto trigger = [&](const std::vector<ColliderDef>& colliders, Vec2 from, Vec2 pace, float bob,
                             std::uint32_t object) {
        movers.push_back({add(bodyOf(BodyType::Kinematic), colliders, from, object), from, pace, bob});
    };
    trigger({circle(0.4f, {0.5f, -0.25f}, true)}, {14.0f, -2.8f}, {-0.13f, 0.0f}, 0.0f, 10);
    trigger({box({1.0f, 0.6f}, {0.0f, 0.0f}, true), circle(0.3f, {0.8f, 0.4f}, true)}, {9.0f, -1.0f}, {-0.11f, 0.0f},
            2.5f, 11);
    trigger({box({0.8f, 0.8f}, {0.2f, 0.0f}, true)}, {-9.0f, 1.0f}, {0.09f, -0.01f}, 3.0f, 12);
    trigger({box({2.0f, 12.0f}, {0.0f, 0.0f}, true)}, {-11.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 13);
    trigger({circle(0.5f, {0.0f, 0.0f}, true)}, {0.0f, 6.0f}, {0.004f, -0.07f}, 0.5f, 14);

    const auto place = [&](std::size_t body, Vec2 at, Vec2 next) {
        physics.follow(ids[body], at, next);
        ref.bodies[body]->SetTransform(b2Vec2(at.x, at.y), 0.0f);
    };
    const auto ours = [&] {
        std::vector<Physics::Event> raw;
        physics.takeEvents(raw);
        Events out;
        for (const auto& e : raw) out.emplace_back(e.a, e.b, e.begin);
        return normal(out);
    };
    const auto positionAt = [](const Mover& m, int step) {
        const float t = static_cast<float>(step);
        return Vec2{m.from.x + m.pace.x * t, m.from.y + m.pace.y * t + m.bob * std::sin(t * 0.05f)};
    };

    Events all;               // every event, to see that the path met everything it is meant to
    long endedByLeaving = 0;  // touches ended by hiding or destroying a piece
    const auto check = [&](const char* when) {
        const Events expected = normal(ref.recorder.take());
        if (std::string_view(when) != "the step") endedByLeaving += static_cast<long>(expected.size());
        EXPECT_EQ(ours(), expected) << when;
        all.insert(all.end(), expected.begin(), expected.end());
        return !::testing::Test::HasFailure();
    };
    std::vector<bool> shown(movers.size(), true);
    std::vector<bool> gone(movers.size(), false);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // Now and then one piece leaves and comes back, one is destroyed, the hero jumps.
        for (std::size_t m = 0; m < movers.size(); ++m) {
            if (gone[m]) continue;
            const bool show = (step + 29 * static_cast<int>(m)) % 90 >= 12;
            if (show != shown[m]) {
                physics.setEnabled(ids[movers[m].body], show);
                ref.bodies[movers[m].body]->SetEnabled(show);
                shown[m] = show;
                ASSERT_TRUE(check(show ? "a piece shown" : "a piece hidden")) << "piece " << m;
            }
        }
        if (step == 250) {
            physics.destroy(ids[movers[1].body]);
            ref.world.DestroyBody(ref.bodies[movers[1].body]);
            gone[1] = true;
            physics.destroy(ids[high]);
            ref.world.DestroyBody(ref.bodies[high]);
            ASSERT_TRUE(check("two pieces destroyed"));
        }
        if (step % 90 == 45) {
            physics.setVelocity(ids[hero], {0.0f, 7.0f});
            ref.bodies[hero]->SetLinearVelocity(b2Vec2(0.0f, 7.0f));
        }
        for (std::size_t m = 0; m < movers.size(); ++m) {
            if (!gone[m]) place(movers[m].body, positionAt(movers[m], step), positionAt(movers[m], step + 1));
        }
        const float t = static_cast<float>(step);
        if (step < 250) place(high, {12.0f - 0.1f * t, 3.0f}, {12.0f - 0.1f * (t + 1.0f), 3.0f});
        physics.step();
        ref.world.Step(Physics::kStep, 8, 3);
        ref.world.ClearForces();
        ASSERT_TRUE(check("the step"));
        ASSERT_EQ(physics.position(ids[hero]).y, ref.bodies[hero]->GetPosition().y);
    }
    // Touches with the ground, the hero (its box and its trigger), the high piece and other
    // trigger pieces, and ends on hiding and destroying.
    const auto count = [&](std::uint32_t first, std::uint32_t last, bool begin) {
        return std::count_if(all.begin(), all.end(), [&](const auto& e) {
            return std::get<1>(e) >= 10 && std::get<0>(e) >= first && std::get<0>(e) <= last && std::get<2>(e) == begin;
        });
    };
    EXPECT_GT(count(1, 1, true), 3);
    EXPECT_GT(count(2, 2, true), 3);
    EXPECT_GT(count(3, 3, true), 0);
    EXPECT_GT(count(10, 14, true), 3);
    EXPECT_GT(endedByLeaving, 3);
}

}  // namespace
}  // namespace wr
