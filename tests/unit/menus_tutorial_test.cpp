// The tutorial panel: the world stands still from the moment it is first shown until its
// button puts it away.

#include <string>

#include "menus/register_menus.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

const std::string kPanelScene = R"({"scene": 1, "objects": [
    {"name": "Panel", "active": false, "components": [{"type": "tutorial", "tutoriall": "Panel"}]}]})";

class TutorialTest : public ProgramFixture {
protected:
    TutorialTest() { registerMenuComponents(registry); }
};

TEST_F(TutorialTest, ShowingThePanelFreezesTheWorldAndItsButtonHidesItAndLetsItGo) {
    startScene(kPanelScene);
    EXPECT_EQ(program->timeScale(), 1.0f) << "a hidden panel has not started";
    named("Panel").show();
    frames(1);
    EXPECT_EQ(program->timeScale(), 0.0f);
    const double frozenAt = program->time();
    frames(30);
    EXPECT_EQ(program->time(), frozenAt);

    call("Panel", "tutorial", "tuturial");
    frames(1);
    EXPECT_FALSE(named("Panel").activeSelf());
    EXPECT_EQ(program->timeScale(), 1.0f);

    // Shown again later it does not start again: the world goes on.
    named("Panel").show();
    frames(2);
    EXPECT_EQ(program->timeScale(), 1.0f);
    EXPECT_GT(program->time(), frozenAt);
}

}  // namespace
}  // namespace wr::testing
