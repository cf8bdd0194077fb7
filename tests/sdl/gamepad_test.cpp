// Game controllers through the desktop's input, on the real screens: in the run the pad's
// buttons are the keys (A jumps, B slides, X fires the skill, Start and Back pause); in the
// menus the d-pad and the stick move a focus that A presses and a pointer hides; B goes
// back. A controller plugged in while the game runs works at once.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "engine/runtime/program.hpp"
#include "frontends/sdl/input.hpp"
#include "run/CharacterAnimation.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"

namespace wr::sdl {
namespace {

class Gamepad : public testing::GameScenes {
protected:
    // Scene `index` with a store past the first run (the main menu stays, the run starts
    // with its controls and three hearts).
    void open(int index) {
        input = std::make_unique<Input>();
        startGameScene(index, 10, pastFirstRun);
    }

    void feed(const SDL_Event& e) { input->handle(e, *program, Letterbox::fit(1280, 720), {1280, 720}, {1280, 720}); }
    void button(Uint8 b, bool down, SDL_JoystickID which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = which;
        e.cbutton.button = b;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        feed(e);
    }
    void press(Uint8 b) {
        button(b, true);
        button(b, false);
    }
    void stick(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        feed(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) program->frame(input->take());
    }
    std::string focused() {
        const Object f = input->focus(*program);
        return f ? f.name() : std::string("(none)");
    }

    std::unique_ptr<Input> input;
};

TEST_F(Gamepad, InTheRunEachPadButtonIsItsKeyUntilLetGo) {
    struct Case {
        Uint8 button;
        Key key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Space},
        {SDL_CONTROLLER_BUTTON_B, Key::Down},
        {SDL_CONTROLLER_BUTTON_X, Key::X},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape},
        {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
    };
    open(scenes::run);
    for (const Case& c : cases) {
        SCOPED_TRACE(keyName(c.key));
        button(c.button, true);
        const FrameInput down = input->take();
        EXPECT_TRUE(down.keys.wasPressed(c.key));
        EXPECT_EQ(down.keys.pressed.count(), 1u);
        EXPECT_TRUE(down.clicks.empty());
        button(c.button, false);
        const FrameInput up = input->take();
        EXPECT_TRUE(up.keys.wasReleased(c.key));
        EXPECT_TRUE(up.keys.pressed.none());
    }
    EXPECT_EQ(focused(), "(none)") << "no focus while the run's controls show";
}

TEST_F(Gamepad, APlaysTheRunStartPausesAndBResumesThePausedRun) {
    open(scenes::run);
    Object cat = program->findByName("Cat1").front();
    ASSERT_TRUE(cat.get<CharacterAnimation>()->menyentuhtanah);
    press(SDL_CONTROLLER_BUTTON_A);
    frames(2);
    EXPECT_TRUE(cat.get<CharacterAnimation>()->sedanglompat) << "A jumps";
    frames(120);

    press(SDL_CONTROLLER_BUTTON_START);
    frames(1);
    EXPECT_EQ(program->timeScale(), 0.0f) << "Start pauses";
    // The pause panel is a menu: the d-pad shows a focus on one of its buttons.
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(focused().rfind("PausePanel", 0), 0u) << focused();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    press(SDL_CONTROLLER_BUTTON_B);
    frames(1);
    EXPECT_EQ(program->timeScale(), 1.0f) << "B goes back to the run";
    EXPECT_EQ(focused(), "(none)");
}

TEST_F(Gamepad, InTheMainMenuADrivesTheFocusedButtonOrPlayWithNoFocus) {
    open(scenes::mainMenu);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus on Play
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "ShopButton");
    press(SDL_CONTROLLER_BUTTON_A);
    const FrameInput in = input->take();
    ASSERT_EQ(in.clicks.size(), 1u);
    EXPECT_EQ(in.clicks.front().name(), "ShopButton");
    EXPECT_TRUE(in.keys.pressed.none()) << "a focused press is a click, no key";
    program->frame(in);
    frames(3);
    EXPECT_EQ(program->sceneIndex(), 5) << "the shop hub";
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(input->take().keys.wasPressed(Key::Escape)) << "B goes back";

    open(scenes::mainMenu);
    press(SDL_CONTROLLER_BUTTON_A);  // no focus shown: Return, which Play answers
    frames(3);
    EXPECT_EQ(program->sceneIndex(), 2) << "choosing a cat";
}

TEST_F(Gamepad, TheStickMovesOncePerPushAndPointersHideTheFocus) {
    open(scenes::mainMenu);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(focused(), "PlayButton");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 12000);  // not back yet
    stick(SDL_CONTROLLER_AXIS_LEFTY, 31000);
    EXPECT_EQ(focused(), "PlayButton") << "held down, it does not move again";
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(focused(), "ShopButton");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(focused(), "StoryButton");
    stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
    EXPECT_EQ(focused(), "StoryButton") << "the right stick moves nothing";

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 10;
    e.motion.xrel = 3;
    feed(e);
    EXPECT_EQ(focused(), "(none)") << "the mouse hides it";
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focused(), "StoryButton") << "shown again where it was";
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.01f;
    e.tfinger.y = 0.99f;
    feed(e);
    EXPECT_EQ(focused(), "(none)") << "a finger hides it";
}

// The settings panel by gamepad and by keyboard: the focus reaches the Settings button,
// pressing it opens the panel, the focus then walks to every control on it (and to nothing of
// the menu under it), and B or Escape closes it without leaving the menu.
TEST_F(Gamepad, TheSettingsPanelIsReachedWalkedAndClosedByPadAndKeys) {
    const auto key = [&](SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        feed(e);
        e.type = SDL_KEYUP;
        feed(e);
    };
    const std::set<std::string> controls = {"MusicDown",    "MusicUp",       "EffectsDown",     "EffectsUp",
                                            "SoundButton",  "MotionButton",  "VibrationButton", "ContrastButton",
                                            "SettingsKeys", "SettingsClose", "StartOver"};
    for (const bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "gamepad" : "keyboard");
        open(scenes::mainMenu);
        const auto move = [&](Uint8 b, SDL_Keycode k) { pad ? press(b) : key(k); };
        move(SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP);  // shows the focus on Play
        move(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT);
        move(SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP);
        ASSERT_EQ(focused(), "SettingsButton");
        pad ? press(SDL_CONTROLLER_BUTTON_A) : key(SDLK_RETURN);
        frames(2);
        ASSERT_TRUE(program->findByName("SettingsPanel").front().activeSelf());
        EXPECT_EQ(program->sceneIndex(), scenes::mainMenu) << "Return pressed the focused button, not Play";

        std::set<std::string> reached;
        const std::pair<Uint8, SDL_Keycode> ways[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP},
                                                      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN},
                                                      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT},
                                                      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT}};
        // A long walk of moves in a fixed random order reaches whatever the focus can reach.
        std::minstd_rand order(1);
        for (int step = 0; step < 400; ++step) {
            const auto& [b, k] = ways[order() % 4];
            move(b, k);
            reached.insert(focused());
        }
        EXPECT_EQ(reached, controls);

        pad ? press(SDL_CONTROLLER_BUTTON_B) : key(SDLK_ESCAPE);
        frames(2);
        EXPECT_FALSE(program->findByName("SettingsPanel").front().activeSelf()) << "closed";
        EXPECT_EQ(program->sceneIndex(), scenes::mainMenu);
    }
}

// A virtual controller, plugged in and pulled out while the input runs, through SDL's own
// events.
TEST_F(Gamepad, AControllerPluggedInWorksAtOnceAndIsLetGoWhenPulledOut) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    open(scenes::run);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    const auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) feed(e);
    };
    pump();
    ASSERT_EQ(input->controllers(), 1u);
    pump();
    EXPECT_EQ(input->controllers(), 1u) << "opened once";

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    EXPECT_TRUE(input->take().keys.wasPressed(Key::Space));

    // Pulled out while A is held: its key is let go.
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(input->controllers(), 0u);
    EXPECT_TRUE(input->take().keys.wasReleased(Key::Space));
    input.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace wr::sdl
