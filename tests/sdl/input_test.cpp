// The desktop's input: a click or a touch at a button's place on the screen runs its bindings,
// in a window of any size; keys reach the game; several fingers press several buttons.

#include <gtest/gtest.h>

#include <memory>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "frontends/sdl/input.hpp"
#include "engine/save/store.hpp"
#include "state/save_keys.hpp"

namespace wr::sdl {
namespace {

// Hand-made SDL events go into Input::handle, and the tests check what Input::take then returns or
// what the program does with it. Events gather in the input until take, so a test handles its
// events first, takes once, then passes the result to Program::frame. Presses are counted through
// the money in the program's store; the fixture is built anew for each test, so the count starts
// at zero.
class DesktopInput : public ::testing::Test {
protected:
    // A page with one button that Space also presses; each press adds 50 fish (the shop
    // hub's action), so the saved money counts the presses. A slide pad makes it count as the
    // run, where the arrows are the game's keys (in the menus they walk the focus ring).
    void SetUp() override {
        registerGameComponents(registry);
        const LoadReport r = loadCatalogFromText({{"page.json", R"({"scene": 0, "objects": [
            {"name": "Hub", "components": [{"type": "prashop"}]},
            {"name": "Button", "rect": [490, 380, 300, 94], "image": {"picture": "button-blank"},
             "button": {"onClick": ["Hub/prashop.tambahduet"], "keys": ["Space"]}},
            {"name": "Pad", "rect": [1056, 630, 90, 90], "image": {"picture": "button-blank"},
             "button": {"pressesKey": "Down"}}]})"}},
                                                 {}, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        program = std::make_unique<Program>(catalog, 1);
        // One frame with no input runs first, so each test begins with scene 0 current.
        program->frame({});
        ASSERT_EQ(program->sceneIndex(), 0);
    }

    // With nothing saved yet the default of 0 gives no presses; 150 fish give 3.
    int clicks() const { return static_cast<int>(program->store().get(keys::Uangikan, 0.0f) / 50.0f); }

    // Positions are window coordinates, as SDL reports the mouse. A `which` of 0 stands for a real
    // mouse, unlike SDL_TOUCH_MOUSEID, which marks events SDL makes up from touches.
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
    // Declared after the catalog it is built from, so it is destroyed before it.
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
    // The tall window needs two conversions. Window point (270, 505) is output pixel (540, 1010);
    // the page is scaled by 1080 / 1280 = 0.84375 and starts at y 656.25, so the page point is
    // (640, 419.3), inside the button. The miss at x 480 is 10 units left of the button's edge.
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
        // The button is held from the down event on, before any frame runs; a miss holds nothing.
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
    // SDL gives touch positions as fractions of the window, so the page point (640, 420) is
    // divided by the window's size.
    finger.tfinger.x = 640.0f / 1280.0f;
    finger.tfinger.y = 420.0f / 720.0f;
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    finger.tfinger.fingerId = 8;  // a second finger on the same button while the first holds
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    // Holds are counted by finger, not by button: two fingers on one button make two.
    EXPECT_EQ(input.held().size(), 2u);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;  // mapped to the same button in the scene
    input.handle(key, *program, box, {1280, 720}, {1280, 720});
    // One frame carries all three presses, two fingers and Space, for 150 fish.
    program->frame(input.take());
    EXPECT_EQ(clicks(), 3);

    finger.type = SDL_FINGERUP;
    // The id is still 8, so finger 7 and Space stay down. Presses that merely continue must not be
    // counted again by the next frame.
    input.handle(finger, *program, box, {1280, 720}, {1280, 720});
    EXPECT_EQ(input.held().size(), 1u);
    program->frame(input.take());
    EXPECT_EQ(clicks(), 3) << "lifting a finger presses nothing";
}

TEST_F(DesktopInput, ARemappedKeyJumpsAndTheOldOneNoLonger) {
    const Letterbox box = Letterbox::fit(1280, 720);
    // Down and up both arrive before the take, so a whole key tap lands in one frame. The input is
    // returned as well as run, so a test can check both the keys reported and the button's count.
    const auto press = [&](SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        input.handle(e, *program, box, {1280, 720}, {1280, 720});
        e.type = SDL_KEYUP;
        input.handle(e, *program, box, {1280, 720}, {1280, 720});
        const FrameInput in = input.take();
        program->frame(in);
        return in;
    };
    ASSERT_EQ(program->keyBindings.bind(KeyAction::Jump, Key::J).outcome, KeyBindings::Outcome::Bound);
    const FrameInput j = press(SDLK_j);
    EXPECT_TRUE(j.keys.wasPressed(Key::Space)) << "J comes as the game's jump key";
    EXPECT_FALSE(j.keys.wasPressed(Key::J));
    EXPECT_EQ(clicks(), 1) << "and presses the button Space presses";
    // Both keys jump by default. Once J has the action they must bring no key at all, not even
    // themselves.
    for (const SDL_Keycode old : {SDLK_SPACE, SDLK_UP}) {
        const FrameInput in = press(old);
        EXPECT_FALSE(in.keys.pressed.any()) << SDL_GetKeyName(old) << " jumps no more";
    }
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(press(SDLK_RETURN).keys.wasPressed(Key::Return)) << "the menus keep Return";
    EXPECT_TRUE(press(SDLK_m).keys.wasPressed(Key::M)) << "a key no action has passes as itself";

    program->keyBindings.restoreDefaults();
    EXPECT_TRUE(press(SDLK_SPACE).keys.wasPressed(Key::Space));
    EXPECT_TRUE(press(SDLK_UP).keys.wasPressed(Key::Up));
    EXPECT_FALSE(press(SDLK_j).keys.wasPressed(Key::Space)) << "J is itself again";
    // One press came from J while it was bound and one from Space after the defaults returned. Up
    // and the unbound J add nothing, because the button lists only Space.
    EXPECT_EQ(clicks(), 2);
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
        // The take above has already cleared the flag, so the next pass of the loop also starts
        // without it.
        EXPECT_FALSE(input.take().focusLost) << "reported once";
    }
}

// Eleven events go in and seven must come out, in order. The four dropped are the two mouse moves
// with no button held and the two mouse events SDL made up from a touch. The mouse is reported as
// pointer -1, a finger under its own id.
TEST_F(DesktopInput, PointersAreReportedDownMoveAndUpWithTheirIdsAndPagePlaces) {
    using K = PointerEvent::Kind;
    struct Window {
        const char* name;
        Vec2 window, output;
    };
    const Window page{"page-sized window", {1280, 720}, {1280, 720}};
    const Window tall{"tall window, high density", {540, 960}, {1080, 1920}};  // page centred, y from 656.25
    const auto feed = [&](const Window& w, const SDL_Event& e) {
        input.handle(e, *program, Letterbox::fit(w.output.x, w.output.y), w.window, w.output);
    };
    const auto motion = [](int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };

    feed(page, motion(100, 100, 0));  // the mouse wandering with no button held
    feed(page, mouse(SDL_MOUSEBUTTONDOWN, 300, 200));
    feed(page, motion(305, 260, 0));
    feed(page, motion(305, 320, SDL_TOUCH_MOUSEID));  // made up by SDL from a touch
    feed(page, mouse(SDL_MOUSEBUTTONUP, 306, 330));
    feed(page, motion(400, 400, 0));
    feed(tall, finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    feed(tall, finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f));
    feed(tall, finger(SDL_FINGERMOTION, 7, 0.5f, 0.55f));
    feed(tall, finger(SDL_FINGERUP, 7, 0.5f, 0.55f));
    SDL_Event touchMouse = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // The finger events already report a touch, so letting its made-up mouse press through would
    // report it twice.
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    feed(page, touchMouse);

    // Finger 7 goes down at half the height, output y 960, which gives (960 - 656.25) / 0.84375 =
    // 360, the middle of the page. Finger 8 at a quarter gives about -208.9: a place off the page
    // is still reported, and is not clamped to the edge.
    const float s = 1080.0f / 1280.0f;  // the tall window's output pixels per logical pixel
    const float top = 656.25f;
    const PointerEvent expected[] = {
        {K::Down, -1, {300, 200}},
        {K::Move, -1, {305, 260}},
        {K::Up, -1, {306, 330}},
        {K::Down, 7, {640, (960 - top) / s}},
        {K::Down, 8, {320, (480 - top) / s}},  // in the bar above the page
        {K::Move, 7, {640, (1056 - top) / s}},
        {K::Up, 7, {640, (1056 - top) / s}},
    };
    const FrameInput in = input.take();
    // This must stop the test on a mismatch, since the loop indexes in.pointers by the expected
    // length.
    ASSERT_EQ(in.pointers.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(in.pointers[i].kind, expected[i].kind);
        EXPECT_EQ(in.pointers[i].pointer, expected[i].pointer);
        // The places come from float scaling, so they are compared within a hundredth of a unit.
        EXPECT_NEAR(in.pointers[i].at.x, expected[i].at.x, 0.01f);
        EXPECT_NEAR(in.pointers[i].at.y, expected[i].at.y, 0.01f);
    }
    EXPECT_TRUE(input.take().pointers.empty()) << "reported once";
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
