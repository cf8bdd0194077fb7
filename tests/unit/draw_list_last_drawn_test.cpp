// Whether a front end may leave the screen as it is: the real main menu and a paused run, on
// the real data, give the same draw list frame after frame, while a press, a changed label,
// a changed setting or another window size each make the next frame one to draw.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "engine/present/draw_list.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/present/pending_input.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/session/startup.hpp"
#include "engine/runtime/ui.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

// A save that starts from given values and keeps what is written in memory.
class MemorySlot final : public SaveSlot {
public:
    explicit MemorySlot(Store::Map values) : values_(std::move(values)) {}
    LoadResult load(Store& store, std::ostream&) override {
        store.replaceAll(values_);
        return LoadResult::Loaded;
    }
    bool save(const Store& store, std::ostream&) override {
        values_ = store.values();
        return true;
    }

private:
    Store::Map values_;
};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class LastDrawnTest : public ::testing::Test {
protected:
    LastDrawnTest() { registerGameComponents(registry); }

    // The game on the real data for a player past the first start, with 120 fish.
    void start() {
        Store store;
        store.set(keys::gas, "bukandorun");
        store.set(keys::nyawakucing, 5);
        store.set(keys::nonaktiftutorial, 1);
        store.set(keys::Uangikan, 120.0f);
        StartOptions options;
        options.dataDir = wr::testing::kSourceDataDir;
        options.save = std::make_shared<MemorySlot>(store.values());
        session = Session::start(definition, options, err);
        ASSERT_NE(session, nullptr) << err.str();
        program = &session->program();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) program->frame(input.take());
    }

    // This frame's list, with the buttons the pointers hold.
    DrawList list() const {
        DrawList l;
        buildDrawList(*program, input.held(), l);
        return l;
    }

    // The list of `frame` frames to come, each compared with the one kept: how many differ.
    int framesThatDiffer(int count) {
        int differing = 0;
        for (int i = 0; i < count; ++i) {
            frames(1);
            if (drawn.differs(list(), kWidth, kHeight)) ++differing;
        }
        return differing;
    }

    void keepThisFrame() {
        DrawList l = list();
        drawn.keep(l, kWidth, kHeight);
    }

    Vec2 centreOf(const char* name) const {
        const ScreenRect r = *program->findByName(name).front().def()->rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    ComponentRegistry registry;
    GameDefinition definition = gameDefinition(registry);
    std::ostringstream err;
    std::unique_ptr<Session> session;
    Program* program = nullptr;
    PendingInput input;
    LastDrawn drawn;
};

TEST_F(LastDrawnTest, TheMainMenuAtRestIsDrawnOnceAndEachChangeOnItIsDrawnAgain) {
    start();
    frames(2);
    ASSERT_EQ(program->sceneIndex(), scenes::mainMenu);
    EXPECT_TRUE(drawn.differs(list(), kWidth, kHeight)) << "nothing drawn yet";
    keepThisFrame();
    EXPECT_EQ(framesThatDiffer(120), 0) << "two seconds of a menu at rest look the same";

    struct Case {
        const char* what;
        void (*change)(Program&);
    };
    const Case cases[] = {
        {"the fish money label", [](Program& p) { p.store().set(keys::Uangikan, 170.0f); }},
        {"the settings panel shown", [](Program& p) { p.findByName("SettingsPanel").front().show(); }},
        {"the sound switch's picture on it (F8)", [](Program& p) { p.muted = !p.muted; }},
    };
    for (const Case& c : cases) {
        c.change(*program);
        EXPECT_GE(framesThatDiffer(2), 1) << c.what;
        keepThisFrame();
        EXPECT_EQ(framesThatDiffer(60), 0) << "at rest again after " << c.what;
    }

    EXPECT_TRUE(drawn.differs(list(), kWidth, kHeight + 1)) << "another window size";

    // A pointer goes down on the Play button: it is drawn pressed at once, before the frame
    // in which it acts.
    input.pointerDown(1, centreOf("PlayButton"), *program);
    EXPECT_TRUE(drawn.differs(list(), kWidth, kHeight)) << "a held button is drawn pressed";

    drawn.forget();
    EXPECT_TRUE(drawn.differs(list(), kWidth, kHeight)) << "the window lost what was drawn";
}

TEST_F(LastDrawnTest, APausedRunRestsWhileTheRunningOneChangesEveryFrame) {
    start();
    program->requestScene(scenes::run);
    frames(2);
    ASSERT_EQ(program->sceneIndex(), scenes::run);
    keepThisFrame();
    EXPECT_EQ(framesThatDiffer(60), 60) << "a running run scrolls";

    input.keyDown(Key::Escape);
    frames(1);
    input.keyUp(Key::Escape);
    frames(1);
    ASSERT_EQ(program->timeScale(), 0.0f) << "paused";
    keepThisFrame();
    EXPECT_EQ(framesThatDiffer(120), 0) << "two seconds of a paused run look the same";
}

}  // namespace
}  // namespace wr
