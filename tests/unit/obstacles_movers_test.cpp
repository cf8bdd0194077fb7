// The scrolling movers: pieces shifted to the left every tick, paper pushed by a force, and
// the road sign's mover that does nothing.

#include <string>

#include "menus/TEST.hpp"
#include "obstacles/aaa.hpp"
#include "obstacles/gerakkertas.hpp"
#include "obstacles/register_obstacles.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

class MoversTest : public ProgramFixture {
protected:
    MoversTest() { registerObstacleComponents(registry); }
};

// One piece of each shifting kind, and the sign, all with speed 3 at depth 2.
const std::string kPieces = R"({"scene": 1, "objects": [
    {"name": "Ground", "position": [10, 1, 2], "components": [{"type": "bergerak", "speed": 3}]},
    {"name": "Fish", "position": [10, 1, 2], "components": [{"type": "aaa", "speed": 3}]},
    {"name": "Sign", "position": [10, 1, 2], "components": [{"type": "gerakrambu", "speed": 3}]}]})";

TEST_F(MoversTest, PiecesShiftLeftByTheirSpeedAndStandStillWhileTimeIsFrozen) {
    startScene(kPieces);
    frames(59);  // one second of ticks in all
    for (const char* name : {"Ground", "Fish"}) {
        SCOPED_TRACE(name);
        const Vec3 p = named(name).position();
        EXPECT_NEAR(p.x, 7.0f, 1e-4);
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 2.0f) << "depth unchanged";
    }
    EXPECT_EQ(named("Sign").position(), (Vec3{10.0f, 1.0f, 2.0f})) << "the sign's mover does nothing";

    program->setTimeScale(0.0f);
    const Vec3 ground = named("Ground").position();
    const Vec3 fish = named("Fish").position();
    frames(120);
    EXPECT_EQ(named("Ground").position(), ground);
    EXPECT_EQ(named("Fish").position(), fish);

    program->setTimeScale(20.0f);
    frames(1);
    EXPECT_NEAR(named("Ground").position().x, ground.x - 1.0f, 1e-4) << "20 x 1/60 s x 3";
}

TEST_F(MoversTest, TheFishMoverIsFoundAsTheMenuComponent) {
    startScene(kPieces);
    EXPECT_EQ(named("Fish").get<TEST>(), named("Fish").get<aaa>());
}

TEST_F(MoversTest, PaperIsPushedByItsForceOnEveryTick) {
    for (const float speed : {60.0f, -60.0f}) {
        SCOPED_TRACE(speed);
        startScene(R"({"scene": 1, "gravity": [0, 0], "objects": [
            {"name": "Paper", "position": [0, 0], "body": {"type": "dynamic", "mass": 1},
             "colliders": [{"box": [1, 1], "trigger": true}],
             "components": [{"type": "gerakkertas", "speed": )" +
                   std::to_string(speed) + "}]}]}");
        EXPECT_EQ(comp<gerakkertas>("Paper").rb, named("Paper")) << "its own body, taken at the start step";
        // The force of a tick acts in the next physics step: 60 x 1/60 s on a mass of 1 adds
        // 1 unit per second in each of the frames 2 to 10.
        frames(9);
        EXPECT_NEAR(named("Paper").velocity().x, speed / 60.0f * 9.0f, 1e-3);
        EXPECT_NEAR(named("Paper").velocity().y, 0.0f, 1e-6);
    }
}

TEST_F(MoversTest, PaperWithoutABodyIsRefusedAtLoad) {
    const LoadReport r = loadCatalogFromText({{"scene.json", R"({"scene": 1, "objects": [
            {"name": "Paper", "components": [{"type": "gerakkertas", "speed": -2}]}]})"}},
                                             {}, registry, catalog);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Paper"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("gerakkertas"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("body"), std::string::npos) << r.error;

    // The same in a template that is only spawned.
    Catalog other;
    const LoadReport t = loadCatalogFromText(
        {{"scene.json", R"({"scene": 1, "objects": [{"name": "Here"}]})"}},
        {{"paper.json", R"({"objects": [{"name": "Paper", "components": [{"type": "gerakkertas"}]}]})"}}, registry,
        other);
    ASSERT_FALSE(t.ok);
    EXPECT_NE(t.error.find("paper"), std::string::npos) << t.error;
}

}  // namespace
}  // namespace wr::testing
