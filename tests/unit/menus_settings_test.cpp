// The main menu's settings buttons and its way out: they flip the player's settings (kept by
// the front end), show the state whoever changed it, and quit only where the platform allows.

#include <string>

#include "menus/register_menus.hpp"
#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

const std::string kSettingsMenu = R"({"scene": 0, "objects": [
    {"name": "Sound", "rect": [0, 0, 10, 10], "image": {"picture": "?"}},
    {"name": "Motion", "rect": [0, 0, 10, 10], "image": {"picture": "?"}},
    {"name": "Settings", "components": [{"type": "SettingsButtons", "sound": "Sound", "motion": "Motion",
        "soundOn": "s-on", "soundOff": "s-off", "motionOn": "m-on", "motionOff": "m-off"}]},
    {"name": "Quit", "rect": [0, 0, 10, 10], "components": [{"type": "QuitButton"}]}]})";

class SettingsTest : public ProgramFixture {
protected:
    SettingsTest() { registerMenuComponents(registry); }
    std::string picture(const std::string& name) { return named(name).image()->picture; }
};

TEST_F(SettingsTest, TheButtonsFlipTheSettingsAndShowTheStateWhoeverChangedIt) {
    startScene(kSettingsMenu);
    EXPECT_EQ(picture("Sound"), "s-on");
    EXPECT_EQ(picture("Motion"), "m-on");
    call("Settings", "SettingsButtons", "toggleSound");
    call("Settings", "SettingsButtons", "toggleMotion");
    frames(2);
    EXPECT_TRUE(program->muted);
    EXPECT_TRUE(program->reducedMotion);
    EXPECT_EQ(picture("Sound"), "s-off");
    EXPECT_EQ(picture("Motion"), "m-off");
    program->muted = false;  // as the F8 key does
    frames(1);
    EXPECT_EQ(picture("Sound"), "s-on");
}

TEST_F(SettingsTest, QuitEndsTheGameOnlyWhereThePlatformLetsIt) {
    startScene(kSettingsMenu);
    EXPECT_FALSE(named("Quit").activeSelf()) << "no way out to offer: hidden";
    call("Quit", "QuitButton", "quit");
    frames(1);
    EXPECT_FALSE(program->quitRequested);

    startScene(kSettingsMenu, {}, [](Program& p) { p.canQuit = true; });
    EXPECT_TRUE(named("Quit").activeSelf());
    call("Quit", "QuitButton", "quit");
    frames(1);
    EXPECT_TRUE(program->quitRequested);
}

}  // namespace
}  // namespace wr::testing
