// The story scene: the picture sequence on its 23-second timeline of game time, the menu
// button by "storytombolmenuawal", and a fresh start on every visit.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"

namespace wr::testing {
namespace {

using Names = std::vector<std::string>;

// The objects of the timeline; the menu button is checked on its own.
const Names kTimeline = {"aset1",   "aset2", "aset3", "aset4", "aset5", "aset6", "aset4koma2",
                         "monster", "teks1", "teks2", "teks3", "teks4", "tombol"};

// Every linked object carries the name of its field. All are shown in the scene except the
// second panel of illustration 4 and the monster (unless `panelsShown`), and the menu button
// as given. The story's buttons component sits beside the sequence, as in the game.
std::string storyScene(bool menuShown = false, bool panelsShown = false) {
    std::string links, objects;
    Names all = kTimeline;
    all.emplace_back("tombolmenu");
    for (const std::string& n : all) {
        const bool panel = n == "aset4koma2" || n == "monster";
        const bool shown = n == "tombolmenu" ? menuShown : panel ? panelsShown : true;
        links += R"(, ")" + n + R"(": ")" + n + R"(")";
        objects += R"(, {"name": ")" + n + R"(", "active": )" + (shown ? "true" : "false") + "}";
    }
    return R"({"scene": 3, "objects": [{"name": "Story", "components": [{"type": "tombolhelphim"},
        {"type": "aktifnonaktifstory")" +
           links + "}]}" + objects + "]}";
}

Names sorted(Names n) {
    std::sort(n.begin(), n.end());
    return n;
}

// What is shown from each step on, as seconds since the start step.
struct Moment {
    double at;
    Names shown;
};
const Names k0 = {"aset1", "aset4", "aset5", "teks1"};
const Names k4 = {"aset1", "aset4", "aset6", "teks2"};
const Names k5 = {"aset2", "aset4", "aset6", "teks2"};
const Names k8 = {"aset2", "aset4koma2", "monster"};  // no caption
const Names k11 = {"aset3", "aset4", "teks3"};
const Names k17 = {"aset3", "aset4", "teks4"};
const Names k23 = {"aset3", "aset4", "teks4", "tombol"};
const std::vector<Moment> kMoments = {
    {0.0, k0},   {3.95, k0},  {4.0, k4},    {4.95, k4},  {5.0, k5},    {7.95, k5},  {8.0, k8},   {9.5, k8},
    {10.95, k8}, {11.0, k11}, {16.95, k11}, {17.0, k17}, {22.95, k17}, {23.0, k23}, {60.0, k23},
};

class MenusStory : public RunSceneFixture {
protected:
    Names shown() const {
        Names out;
        for (const std::string& n : kTimeline)
            if (named(n).activeSelf()) out.push_back(n);
        return sorted(out);
    }
    // Runs frames until `seconds` of game time have passed since `from`.
    void advanceTo(double from, double seconds) {
        while (program->time() - from < seconds - 1e-7) frames(1);
    }
};

TEST_F(MenusStory, TheDisplayFollowsTheTimeline) {
    for (const bool panelsShown : {false, true}) {
        SCOPED_TRACE(panelsShown ? "panels shown in the scene" : "panels hidden in the scene");
        prepare({storyScene(false, panelsShown)}, 3);
        frames(1);
        const double started = program->time();
        for (const Moment& m : kMoments) {
            SCOPED_TRACE("at " + std::to_string(m.at) + " s");
            advanceTo(started, m.at);
            Names expected = m.shown;
            // Until 8 s the second panel and the monster stay as the scene has them.
            if (panelsShown && m.at < 8.0) expected.insert(expected.end(), {"aset4koma2", "monster"});
            EXPECT_EQ(shown(), sorted(expected));
        }
    }
}

// A frame that covers several steps runs them in the order of their times.
TEST_F(MenusStory, StepsDueInOneFrameRunInTheOrderOfTheirTimes) {
    struct Case {
        float timeScale;  // game seconds per frame = timeScale / 60
        std::vector<Names> afterEachFrame;
    };
    const std::vector<Case> cases = {
        {600.0f, {k8, k17, k23}},       // 10 s a frame: 4, 5, 8 | 11, 17 | 23
        {1380.0f, {k23}},               // 23 s a frame: all six at once
        {420.0f, {k5, k11, k17, k23}},  // 7 s a frame: 4, 5 | 8, 11 | 17 | 23
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        prepare({storyScene()}, 3);
        frames(1);
        program->setTimeScale(c.timeScale);
        for (std::size_t i = 0; i < c.afterEachFrame.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            frames(1);
            EXPECT_EQ(shown(), sorted(c.afterEachFrame[i]));
        }
    }
}

TEST_F(MenusStory, TheMenuButtonFollowsTheSavedSwitch) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::optional<bool> shown;  // none: as the scene has it
    };
    const std::vector<Case> cases = {
        {0, false}, {1, true}, {std::nullopt, false}, {2, std::nullopt}, {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const bool inScene : {true, false}) {
            SCOPED_TRACE((c.stored ? std::to_string(*c.stored) : std::string("absent")) +
                         (inScene ? ", shown in the scene" : ", hidden in the scene"));
            prepare({storyScene(inScene)}, 3);
            if (c.stored) store().set(keys::storytombolmenuawal, *c.stored);
            frames(1);
            const bool expected = c.shown.value_or(inScene);
            EXPECT_EQ(named("tombolmenu").activeSelf(), expected);
            frames(24 * 60);
            EXPECT_EQ(named("tombolmenu").activeSelf(), expected) << "the timeline leaves it alone";
            EXPECT_TRUE(named("tombol").activeSelf());
        }
    }
}

TEST_F(MenusStory, LeavingAt10sAndComingBackStartsOver) {
    const std::string menu = R"({"scene": 0, "objects": [{"name": "Menu", "components": [{"type": "TEST"}]}]})";
    prepare({storyScene(), menu}, 3);
    store().set(keys::storytombolmenuawal, 1);
    frames(1);
    double started = program->time();
    advanceTo(started, 10.0);
    ASSERT_EQ(shown(), sorted(k8));

    call("Story", "tombolhelphim", "gantiscene2");
    frames(1);
    advanceTo(program->time(), 0.5);
    ASSERT_EQ(program->sceneIndex(), 0);
    call("Menu", "TEST", "story");
    frames(2);
    ASSERT_EQ(program->sceneIndex(), 3);
    started = program->time() - Program::kFrameSeconds;  // the start step ran a frame ago

    EXPECT_EQ(shown(), sorted(k0));
    EXPECT_TRUE(named("tombolmenu").activeSelf());
    // Past the old visit's 11 s and 17 s: those steps ended with the old scene.
    advanceTo(started, 3.5);
    EXPECT_EQ(shown(), sorted(k0));
    advanceTo(started, 8.5);
    EXPECT_EQ(shown(), sorted(k8));
    advanceTo(started, 23.0);
    EXPECT_EQ(shown(), sorted(k23));
}

}  // namespace
}  // namespace wr::testing
