// How a body the simulation does not move follows its object: by velocity, landing exactly
// where it was sent, put in place only when it jumps, and kept still beside a solid simulated
// body.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/physics.hpp"

namespace wr {
namespace {

BodyDef kinematic() {
    BodyDef b;
    b.type = BodyType::Kinematic;
    return b;
}

ColliderDef circleTrigger() {
    ColliderDef c;
    c.shape = ColliderDef::Shape::Circle;
    c.radius = 0.4f;
    c.offset = {0.5f, -0.25f};  // off its origin, as the templates' colliders often are
    c.trigger = true;
    return c;
}

ColliderDef solidBox() {
    ColliderDef c;
    c.size = {8.5f, 2.0f};
    c.offset = {5.25f, 0.4375f};
    return c;
}

// Sends a body along `path` one point a step, as the program does: at each step's point while
// the step looks for contacts, and on its way to the next. Returns where it was after each step.
std::vector<Vec2> walk(Physics& physics, Physics::BodyId id, const std::vector<Vec2>& path) {
    std::vector<Vec2> reached;
    for (std::size_t n = 0; n + 1 < path.size(); ++n) {
        physics.follow(id, path[n], path[n + 1]);
        physics.step();
        reached.push_back(physics.position(id));
    }
    return reached;
}

// `steps` points from `from`, each one `pace` on from the one before in float, as a mover's
// `translate` gets there.
std::vector<Vec2> steadyPath(Vec2 from, Vec2 pace, int steps) {
    std::vector<Vec2> path{from};
    for (int n = 0; n < steps; ++n) path.push_back({path.back().x + pace.x, path.back().y + pace.y});
    return path;
}

TEST(PhysicsFollow, AFollowerAtASteadyPaceEndsEveryStepExactlyWhereItWasSentAndIsNeverPut) {
    struct Case {
        const char* what;
        bool trigger;
        Vec2 from;
        Vec2 pace;
    };
    // Ground speed over the screen; a drift and a bob through x = 0, where a unit in the last
    // place is smallest; an odd pace far out.
    for (const Case& c : {Case{"trigger at ground speed", true, {18.0f, -2.8f}, {-8.0f / 60.0f, 0.0f}},
                          Case{"trigger through zero", true, {1.3f, -0.2f}, {-0.0933333f, 0.0058333f}},
                          Case{"trigger far out", true, {-250.0f, 1000.0f}, {0.123457f, -0.0987654f}},
                          Case{"solid piece alone", false, {18.0f, -4.9375f}, {-8.0f / 60.0f, 0.0f}}}) {
        SCOPED_TRACE(c.what);
        Physics physics({0.0f, -9.81f});
        const std::vector<ColliderDef> colliders{c.trigger ? circleTrigger() : solidBox()};
        const Physics::BodyId id = physics.create(kinematic(), colliders, c.from, 1);
        const std::vector<Vec2> path = steadyPath(c.from, c.pace, 240);
        const std::vector<Vec2> reached = walk(physics, id, path);
        for (std::size_t n = 0; n < reached.size(); ++n) {
            ASSERT_EQ(reached[n].x, path[n + 1].x) << "step " << n + 1;
            ASSERT_EQ(reached[n].y, path[n + 1].y) << "step " << n + 1;
        }
        EXPECT_EQ(physics.placements(), 0u);
        EXPECT_TRUE(physics.moving(id));
    }
}

TEST(PhysicsFollow, AJumpIsPutInPlaceAndAFollowerSentNowhereStops) {
    Physics physics({0.0f, -9.81f});
    const Physics::BodyId id = physics.create(kinematic(), {circleTrigger()}, {10.0f, 0.0f}, 1);
    walk(physics, id, steadyPath({10.0f, 0.0f}, {-0.1f, 0.0f}, 5));
    ASSERT_EQ(physics.placements(), 0u);

    // From about 9.5 to -40 in one step: put there, then on at a pace again.
    physics.follow(id, {-40.0f, 3.0f}, {-40.1f, 3.0f});
    EXPECT_EQ(physics.placements(), 1u);
    EXPECT_EQ(physics.position(id).x, -40.0f);
    physics.step();
    EXPECT_EQ(physics.position(id).x, -40.1f);
    EXPECT_EQ(physics.position(id).y, 3.0f);

    // Sent where it is: it stays there, with no velocity left.
    physics.follow(id, {-40.1f, 3.0f}, {-40.1f, 3.0f});
    physics.step();
    EXPECT_FALSE(physics.moving(id));
    EXPECT_EQ(physics.position(id).x, -40.1f);
    EXPECT_EQ(physics.placements(), 1u);
}

TEST(PhysicsFollow, ASolidPieceBesideASolidSimulatedBodyIsPutAtEachStepInsteadOfSweeping) {
    // A ground piece arriving under a resting hero would sweep into its side, and Box2D would
    // push the hero along. Far from it, the piece moves by velocity; near it, it is put in place
    // and stands still over each step. With many heroes (a world of many copies, each with its
    // own, above one another) they are found another way, to the same effect, also when one
    // of them, rising fast, widens the search.
    struct Case {
        const char* what;
        int heroes;
        float riseSpeed;  // of the highest hero, far above the piece
    };
    for (const Case& c :
         {Case{"one hero", 1, 0.0f}, Case{"six heroes", 6, 0.0f}, Case{"six heroes, one rising fast", 6, 400.0f}}) {
        SCOPED_TRACE(c.what);
        Physics physics({0.0f, -9.81f});
        BodyDef heroBody;
        heroBody.type = BodyType::Dynamic;
        heroBody.gravityScale = 0.0f;
        ColliderDef heroBox;
        heroBox.size = {1.3f, 1.4f};
        for (int h = 0; h < c.heroes; ++h) {
            const Physics::BodyId hero = physics.create(heroBody, {heroBox},
                                                        {-6.0f, -2.34f + 40.0f * static_cast<float>(h)},
                                                        1u + static_cast<std::uint32_t>(h));
            if (h == c.heroes - 1 && c.riseSpeed != 0.0f) physics.setVelocity(hero, {0.0f, c.riseSpeed});
        }
        const Physics::BodyId piece = physics.create(kinematic(), {solidBox()}, {10.0f, -4.9375f}, 99);

        const std::vector<Vec2> path = steadyPath({10.0f, -4.9375f}, {-8.0f / 60.0f, 0.0f}, 150);
        std::size_t firstPut = 0;
        for (std::size_t n = 0; n + 1 < path.size(); ++n) {
            physics.follow(piece, path[n], path[n + 1]);
            if (!physics.moving(piece) && firstPut == 0) firstPut = n;
            physics.step();
            ASSERT_EQ(physics.position(piece).x, physics.moving(piece) ? path[n + 1].x : path[n].x) << "step " << n;
        }
        // Its collider's left edge, 1 right of its origin, comes within half a unit of the
        // hero's right edge at -5.35 (and its fat box a little before): it moved freely until
        // about x -6.
        ASSERT_GT(firstPut, 0u);
        EXPECT_NEAR(path[firstPut].x, -6.0f, 0.5f);
        EXPECT_GT(physics.placements(), 20u);  // put at each step from then on
        EXPECT_EQ(physics.velocity(piece).x, 0.0f);
    }
}

TEST(PhysicsFollow, AmongManySimulatedBodiesOneFallingFastIsReachedFromFurtherAway) {
    // A piece 12 units under a hero that falls 12 units a step is near it; the same piece
    // under heroes at rest is not, however many there are, side by side or one above another.
    struct Layout {
        const char* what;
        Vec2 apart;  // from one hero to the next
    };
    for (const Layout& layout : {Layout{"side by side", {40.0f, 0.0f}}, Layout{"one above another", {0.0f, 40.0f}}}) {
        for (const float fall : {0.0f, -720.0f}) {
            for (const int heroes : {1, 6}) {
                SCOPED_TRACE(std::string(layout.what) + ", " + std::to_string(heroes) + " heroes, falling " +
                             std::to_string(fall));
                Physics physics({0.0f, 0.0f});
                BodyDef heroBody;
                heroBody.type = BodyType::Dynamic;
                heroBody.gravityScale = 0.0f;
                ColliderDef heroBox;
                heroBox.size = {1.0f, 1.0f};
                Vec2 at{0.0f, 12.0f};
                for (int h = 0; h < heroes; ++h) {
                    if (h > 0) at = {at.x + layout.apart.x, at.y + layout.apart.y};
                    const Physics::BodyId hero =
                        physics.create(heroBody, {heroBox}, at, 1u + static_cast<std::uint32_t>(h));
                    if (h == heroes - 1) physics.setVelocity(hero, {0.0f, fall});
                }
                // Under the last hero, the one that may fall.
                const Vec2 under{at.x - 5.25f, at.y - 12.4375f};
                const Physics::BodyId piece = physics.create(kinematic(), {solidBox()}, under, 99);
                physics.follow(piece, under, {under.x - 0.05f, under.y});
                EXPECT_EQ(physics.moving(piece), fall == 0.0f);
            }
        }
    }
}

}  // namespace
}  // namespace wr
