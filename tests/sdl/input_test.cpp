// The desktop's input: a click or a touch at a button's place on the screen runs its bindings,
// in a window of any size; keys reach the game; several fingers press several buttons.

#include <gtest/gtest.h>

#include <memory>

#include "game/register_components.hpp"
#include "menus/showcase.hpp"
#include "platform/program.hpp"
#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sdl/input.hpp"

namespace wr::sdl {
namespace {

class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents(registry);
        const LoadReport r = loadCatalog(WR_SOURCE_DATA_DIR, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        program = std::make_unique<Program>(catalog, 1);
        program->frame({});  // the main menu
        ASSERT_EQ(program->sceneIndex(), 0);
    }

    int clicks() const {
        const showcase* s = program->findByName("Showcase").front().get<showcase>();
        return s ? s->clicks : -1;
    }

    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    ComponentRegistry registry;
    Catalog catalog;
    std::unique_ptr<Program> program;
    Input input;
};

TEST_F(DesktopInput, ClickOnTheButtonRunsItsBindingAtTwoWindowSizes) {
    struct Case {
        const char* name;
        Vec2 window, output;
        int x, y;  // window coordinates of the button ([490, 380, 300, 94] on the page)
        bool hits;
    };
    const Case cases[] = {
        {"page-sized window", {1280, 720}, {1280, 720}, 640, 420, true},
        {"tall window, high density", {540, 960}, {1080, 1920}, 270, 505, true},
        {"next to the button", {1280, 720}, {1280, 720}, 480, 420, false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.output.x, c.output.y);
        input.handle(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), *program, box, c.window, c.output);
        EXPECT_EQ(input.held().size(), c.hits ? 1u : 0u);
        input.handle(mouse(SDL_MOUSEBUTTONUP, c.x, c.y), *program, box, c.window, c.output);
        program->frame(input.take());
        if (c.hits) ++expected;
        EXPECT_EQ(clicks(), expected);
    }
}

TEST_F(DesktopInput, FingersPressButtonsTogetherAndKeysReachTheGame) {
    const Letterbox box = Letterbox::fit(1280, 720);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 640.0f / 1280.0f;
    finger.tfinger.y = 420.0f / 720.0f;
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    finger.tfinger.fingerId = 8;  // a second finger on the same button while the first holds
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    EXPECT_EQ(input.held().size(), 2u);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;  // mapped to the same button in the scene
    input.handle(key, *program, box, {1280, 720}, {1280, 720});
    program->frame(input.take());
    EXPECT_EQ(clicks(), 3);

    finger.type = SDL_FINGERUP;
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    EXPECT_EQ(input.held().size(), 1u);
    program->frame(input.take());
    EXPECT_EQ(clicks(), 3) << "lifting a finger presses nothing";
}

TEST_F(DesktopInput, LeavingTheWindowIsReportedForTheGameToDecide) {
    const Letterbox box = Letterbox::fit(1280, 720);
    for (const Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        input.handle(e, *program, box, {1280, 720}, {1280, 720});
        const FrameInput in = input.take();
        EXPECT_TRUE(in.focusLost);
        EXPECT_FALSE(in.keys.wasPressed(Key::Escape)) << "what it means is the game's to say";
        EXPECT_FALSE(input.take().focusLost) << "reported once";
    }
}

TEST(KeyMap, LettersArrowsAndControlKeys) {
    EXPECT_EQ(keyFromSdl(SDLK_a), Key::A);
    EXPECT_EQ(keyFromSdl(SDLK_z), Key::Z);
    EXPECT_EQ(keyFromSdl(SDLK_DOWN), Key::Down);
    EXPECT_EQ(keyFromSdl(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(keyFromSdl(SDLK_F1), std::nullopt);
}

}  // namespace
}  // namespace wr::sdl
