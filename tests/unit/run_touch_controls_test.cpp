// Touch controls in the real run scene: the slide button and a swipe down open the slide
// window exactly as Down does, a swipe up jumps as Up does, a stroke from a button is no
// swipe, and the game's input rules keep the focus pause working.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/program.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/input_rules.hpp"
#include "run/nyawa.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {
namespace {

// Pointer positions grow downwards in y: the tests make a swipe down by adding to y and a swipe up
// by subtracting from it.
constexpr Vec2 kSlideButton{1101, 675};  // centres of the buttons' rectangles
constexpr Vec2 kJumpButton{1215, 675};
constexpr Vec2 kSky{400, 250};  // the world, away from every button

// Tests that need the run call startRun() first, because the helpers look up the cat by name in
// the scene then loaded. They look it up afresh at each call, so nothing is kept from one run to
// the next.
class TouchControls : public testing::GameScenes {
protected:
    // A fresh run with the first cat and five hearts, the cat on the ground.
    void startRun() {
        startGameScene(scenes::run, 10, [](Program& p) {
            p.adaptInput = gameInputRules();
            p.store().set(keys::nyawakucing, 5);
            shared(p).buatngetest.kirim = true;
        });
        ASSERT_TRUE(cat().menyentuhtanah);
    }

    CharacterAnimation& cat() const { return *named("Cat1").get<CharacterAnimation>(); }
    nyawa& hearts() const { return *named("Cat1").get<nyawa>(); }
    // The animator's own flag, read apart from the hero's sedangmeluncur, so that a slide that set
    // only one of them would show.
    bool sliding() const { return named("Cat1").animator()->flag("kebawah"); }

    // One event makes one frame's input. The default id is the same for down, move and up, so
    // calls in successive frames form a single stroke.
    static FrameInput pointer(PointerEvent::Kind kind, Vec2 at, std::int64_t id = 4) {
        FrameInput in;
        in.pointers.push_back({kind, id, at});
        return in;
    }
};

// What one way of sliding leaves behind: the hero's slide, the hearts' protection, a paper's
// cost, and how long each lasts.
struct SlideSeen {
    bool catSliding = false, slideFlag = false, heartsProtected = false;
    std::int32_t healthAfterPaper = 0;
    bool slideFlagAfterOneSecond = false, heartsProtectedAfterOneSecond = false;
    bool heartsProtectedAfterTwoAndAHalf = false;
    // Compares every field, so a field added here joins the comparison of the ways by itself.
    friend bool operator==(const SlideSeen&, const SlideSeen&) = default;
};

TEST_F(TouchControls, TheSlideButtonAndASwipeDownSlideExactlyAsDown) {
    using K = PointerEvent::Kind;
    // The first row must stay the Down key, since the first result becomes the reference for the
    // others.
    struct Way {
        const char* name;
        FrameInput before;  // the frame before, for a gesture that takes two
        FrameInput input;
    };
    FrameInput downKey;
    downKey.keys.press(Key::Down);
    FrameInput click;
    const Way ways[] = {
        {"the Down key", {}, downKey},
        {"a finger on the slide button", {}, pointer(K::Down, kSlideButton)},
        {"a script's click on the slide button", {}, click},  // filled in below: it needs the scene
        {"a swipe down on the world", pointer(K::Down, kSky), pointer(K::Move, {kSky.x + 6, kSky.y + 90})},
    };
    std::optional<SlideSeen> reference;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        startRun();
        // An empty frame for the ways that need only one, so all of them reach the sliding input
        // after equally many frames.
        program->frame(w.before);
        FrameInput in = w.input;
        // Picks the third row by its address, so the index must follow if the rows are reordered.
        // The button can be looked up only once startRun() has loaded the scene.
        if (&w == &ways[2]) in.clicks.push_back(named("SlideButton"));
        program->frame(in);
        SlideSeen seen;
        seen.catSliding = cat().sedangmeluncur;
        seen.slideFlag = sliding();
        seen.heartsProtected = hearts().sedangmeluncur;
        // The paper touches the cat one frame after the slide began, while the protection should
        // hold.
        FrameInput paper;
        paper.contacts.push_back({named("Cat1"), true, "kertas"});
        program->frame(paper);
        seen.healthAfterPaper = shared(*program).nyawa.health;
        // With the input frame and the paper frame this makes 60 frames, 1 s: past the slide's 0.8
        // s (48 frames), within the protection's 2 s (120 frames).
        for (int i = 0; i < 58; ++i) program->frame({});
        seen.slideFlagAfterOneSecond = sliding();
        seen.heartsProtectedAfterOneSecond = hearts().sedangmeluncur;
        // 60 + 90 = 150 frames, 2.5 s, so the protection has run out too.
        for (int i = 0; i < 90; ++i) program->frame({});
        seen.heartsProtectedAfterTwoAndAHalf = hearts().sedangmeluncur;
        EXPECT_FALSE(program->keys().wasPressed(Key::Down));

        // The absolute values are checked for the Down key alone; the other ways are held to them
        // by the equality below.
        if (!reference) {
            reference = seen;
            EXPECT_TRUE(seen.catSliding && seen.slideFlag && seen.heartsProtected);
            EXPECT_EQ(seen.healthAfterPaper, 5) << "paper is harmless during a slide";
            EXPECT_FALSE(seen.slideFlagAfterOneSecond) << "the cat's slide lasts 0.8 s";
            EXPECT_TRUE(seen.heartsProtectedAfterOneSecond) << "the hearts' protection lasts 2 s";
            EXPECT_FALSE(seen.heartsProtectedAfterTwoAndAHalf);
        }
        EXPECT_EQ(seen, *reference);
    }

    // The counter-check: the same contact without a slide takes the health from 5 to 2, so the 5
    // seen above is owed to the slide.
    SCOPED_TRACE("no slide");
    startRun();
    FrameInput paper;
    paper.contacts.push_back({named("Cat1"), true, "kertas"});
    program->frame(paper);
    EXPECT_EQ(shared(*program).nyawa.health, 2) << "paper costs three hearts";
}

TEST_F(TouchControls, ASwipeUpJumpsAsUpDoes) {
    using K = PointerEvent::Kind;
    startRun();
    program->frame(pointer(K::Down, kSky));
    // 80 pixels upwards in one frame, more than the 64 a swipe needs.
    program->frame(pointer(K::Move, {kSky.x, kSky.y - 80}));
    EXPECT_TRUE(program->keys().wasPressed(Key::Up));
    EXPECT_TRUE(cat().sedanglompat) << "Up presses the jump button through its keys";
    EXPECT_FALSE(cat().sedangmeluncur);
}

TEST_F(TouchControls, AStrokeFromAButtonPressesTheButtonOnly) {
    using K = PointerEvent::Kind;
    startRun();
    program->frame(pointer(K::Down, kJumpButton));
    EXPECT_TRUE(cat().sedanglompat) << "the jump button acts at the touch";
    // Long, quick and vertical enough for a swipe down; only its start on the button rules it out.
    program->frame(pointer(K::Move, {kJumpButton.x, kJumpButton.y + 100}));
    program->frame(pointer(K::Up, {kJumpButton.x, kJumpButton.y + 100}));
    EXPECT_FALSE(cat().sedangmeluncur);
    EXPECT_FALSE(hearts().sedangmeluncur) << "no swipe down from the jump button";
}

TEST_F(TouchControls, SwipesPressNothingOutsideTheRun) {
    using K = PointerEvent::Kind;
    // Built without startRun(), so that the first frame leaves the program in the main menu, with
    // the same input rules installed.
    program = std::make_unique<Program>(catalog, 1);
    program->adaptInput = gameInputRules();
    program->frame({});
    ASSERT_EQ(program->sceneIndex(), scenes::mainMenu);
    program->frame(pointer(K::Down, {640, 150}));
    program->frame(pointer(K::Move, {640, 300}));
    EXPECT_FALSE(program->keys().wasPressed(Key::Down));
}

TEST_F(TouchControls, TheGameRulesStillPauseWhenTheWindowIsLeft) {
    startRun();
    FrameInput in;
    in.focusLost = true;
    program->frame(in);
    // The pause shows as ispause being false together with a time scale of 0.
    EXPECT_FALSE(shared(*program).pause.ispause);
    EXPECT_EQ(program->timeScale(), 0.0f);
}

TEST_F(TouchControls, ChainedRulesEachSeeWhatTheOnesBeforeLeft) {
    std::string order;
    // The empty rule in the middle must be passed over without ending the chain. The last one
    // writes "b" only if it finds the key the first one pressed in the same input, otherwise "?".
    const InputRule chain = chainInputRules({
        [&](const Program&, FrameInput& in) {
            order += "a";
            in.keys.press(Key::A);
        },
        {},
        [&](const Program&, FrameInput& in) { order += in.keys.wasPressed(Key::A) ? "b" : "?"; },
    });
    const Program idle(catalog, 1);
    FrameInput in;
    chain(idle, in);
    EXPECT_EQ(order, "ab");
}

}  // namespace
}  // namespace wr
