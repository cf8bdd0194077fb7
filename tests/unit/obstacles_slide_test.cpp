// The paper's and the sign's slide windows: what the hero's touch does to them 2 s around a
// slide key press, the other tags, the sign's spin flag and the sign's rule on scene data.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "obstacles/hancurkertas.hpp"
#include "obstacles/rambuanimator.hpp"
#include "obstacles/register_obstacles.hpp"
#include "engine/runtime/animator.hpp"
#include "program_fixture.hpp"
#include "state/anim_flags.hpp"

namespace wr::testing {
namespace {

// A paper and a sign; a second paper is hidden until the toggler shows it.
const std::string kSlideScene = R"({"scene": 1, "objects": [
    {"name": "Paper", "tag": "kertas", "components": [{"type": "hancurkertas"}]},
    {"name": "Sign", "tag": "kertas", "animator": {"flags": ["putar"]}, "components": [{"type": "rambuanimator"}]},
    {"name": "Late", "tag": "kertas", "active": false, "components": [{"type": "hancurkertas"}]},
    {"name": "Switch", "components": [{"type": "toggler", "target": "Late"}]}]})";

class SlideTest : public ProgramFixture {
protected:
    SlideTest() { registerObstacleComponents(registry); }

    // What happens in the frames of a case, by frame number from the first frame after the
    // scene's start: slide keys pressed, then tags touching one object.
    struct Frame {
        std::vector<Key> keys;
        std::vector<std::string> tags;
    };

    // Runs frames 0..last with those events on `target`.
    void play(const std::string& target, const std::map<int, Frame>& script, int last) {
        for (int f = 0; f <= last; ++f) {
            if (auto it = script.find(f); it != script.end()) {
                for (Key k : it->second.keys) next.keys.press(k);
                for (const auto& tag : it->second.tags) next.contacts.push_back({named(target), true, tag});
            }
            frames(1);
        }
    }

    bool putar() {
        const Animator* a = named("Sign").animator();
        return a != nullptr && a->flag(flags::putar);
    }
};

// Frames are 1/60 s: 114 frames is 1.9 s, 120 is 2 s, 126 is 2.1 s.
struct WindowCase {
    const char* name;
    std::map<int, std::vector<Key>> presses;
    int touch;  // frame of the hero's contact
    bool hit;   // the paper is destroyed, the sign spins
};

const std::vector<WindowCase> kWindowCases = {
    {"no press", {}, 10, true},
    {"1.9 s after Down", {{0, {Key::Down}}}, 114, false},
    {"1.9 s after S", {{0, {Key::S}}}, 114, false},
    {"2.1 s after Down", {{0, {Key::Down}}}, 126, true},
    {"2.1 s after S", {{0, {Key::S}}}, 126, true},
    // The task ends after the contacts of its frame: the touch at exactly 2 s still passes.
    {"2 s after the press", {{0, {Key::Down}}}, 120, false},
    {"one frame past 2 s", {{0, {Key::Down}}}, 121, true},
    {"the frame after the press", {{0, {Key::Down}}}, 1, false},
    {"the press in the frame of the contact", {{10, {Key::Down}}}, 10, true},
    {"both keys at once", {{0, {Key::Down, Key::S}}}, 114, false},
    // A second press does not push the end further: the first press's task closes it.
    {"presses 1.5 s apart, 1.9 s after the first", {{0, {Key::Down}}, {90, {Key::S}}}, 114, false},
    {"presses 1.5 s apart, just after 2 s", {{0, {Key::Down}}, {90, {Key::S}}}, 121, true},
    {"presses 1.5 s apart, 3 s after the first", {{0, {Key::Down}}, {90, {Key::S}}}, 180, true},
    // A press after the window closed opens it again.
    {"a press after the window closed", {{0, {Key::Down}}, {130, {Key::Down}}}, 200, false},
    // The second press's task is still pending and cuts the window of a third press short.
    {"a third press, closed by the second's task", {{0, {Key::Down}}, {90, {Key::Down}}, {130, {Key::S}}}, 211, true},
    {"a third press, before the second's task", {{0, {Key::Down}}, {90, {Key::Down}}, {130, {Key::S}}}, 209, false},
};

TEST_F(SlideTest, TheHeroPassesThePaperOnlyInsideTheSlideWindow) {
    for (const char* tag : {"Player", "Player2"}) {
        for (const WindowCase& c : kWindowCases) {
            SCOPED_TRACE(std::string(tag) + ": " + c.name);
            startScene(kSlideScene);
            std::map<int, Frame> script;
            for (const auto& [f, keys] : c.presses) script[f].keys = keys;
            script[c.touch].tags.push_back(tag);
            play("Paper", script, c.touch - 1);
            ASSERT_TRUE(named("Paper"));
            play("Paper", {{0, script[c.touch]}}, 0);
            EXPECT_EQ(!named("Paper"), c.hit) << "destroyed at the end of the contact's frame";
        }
    }
}

TEST_F(SlideTest, TheSignSpinsOnlyOutsideTheSlideWindowAndTheFlagStays) {
    for (const WindowCase& c : kWindowCases) {
        SCOPED_TRACE(c.name);
        startScene(kSlideScene);
        std::map<int, Frame> script;
        for (const auto& [f, keys] : c.presses) script[f].keys = keys;
        script[c.touch].tags.push_back("Player");
        play("Sign", script, c.touch);
        EXPECT_EQ(putar(), c.hit);
        EXPECT_TRUE(named("Sign")) << "the hero never removes the sign";
    }

    // Spinning, touched again, inside a window and outside it: nothing sets it back.
    startScene(kSlideScene);
    play("Sign", {{0, {{}, {"Player"}}}, {5, {{Key::Down}, {}}}, {10, {{}, {"Player"}}}, {200, {{}, {"Player"}}}}, 300);
    EXPECT_TRUE(putar());
    EXPECT_FALSE(comp<rambuanimator>("Sign").hancur);
}

TEST_F(SlideTest, OtherTagsAndTheWindow) {
    struct Case {
        const char* name;
        const char* target;
        bool window;  // a slide key pressed just before
        const char* tag;
        int gone;  // frames after the contact's frame until it is gone; -1: never
    };
    const std::vector<Case> cases = {
        {"paper at the clean-up object", "Paper", false, "box", 0},
        {"paper at the clean-up object while sliding", "Paper", true, "box", 0},
        {"paper meets a skill object", "Paper", false, "box2", 18},
        {"paper meets a skill object while sliding", "Paper", true, "box2", 18},
        {"paper and the end of hit effects", "Paper", false, "box3", -1},
        {"sign at the clean-up object", "Sign", false, "box", 0},
        {"sign at the clean-up object while sliding", "Sign", true, "box", 0},
        {"sign and a skill object", "Sign", false, "box2", -1},
        {"sign and the second hero", "Sign", false, "Player2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startScene(kSlideScene);
        if (c.window) play(c.target, {{0, {{Key::S}, {}}}}, 0);
        play(c.target, {{0, {{}, {c.tag}}}}, 0);
        // 0.3 s is 18 frames: gone at the end of the 18th frame after the contact's.
        if (c.gone < 0) {
            frames(60);
            EXPECT_TRUE(named(c.target));
        } else if (c.gone > 0) {
            frames(c.gone - 1);
            EXPECT_TRUE(named(c.target)) << "one frame early";
            frames(1);
        }
        EXPECT_EQ(!named(c.target), c.gone >= 0);
        if (std::string(c.target) == "Sign" && named("Sign")) {
            EXPECT_FALSE(putar()) << "only the hero makes it spin";
        }
    }
}

TEST_F(SlideTest, EachPaperHasItsOwnWindowAndOneShownLaterStartsClosed) {
    startScene(kSlideScene);
    next.keys.press(Key::Down);
    frames(1);
    call("Switch", "toggler", "Show");
    frames(1);
    EXPECT_TRUE(comp<hancurkertas>("Paper").hancur);
    EXPECT_FALSE(comp<hancurkertas>("Late").hancur) << "its start step came after the press";
    next.contacts.push_back({named("Paper"), true, "Player"});
    next.contacts.push_back({named("Late"), true, "Player"});
    frames(1);
    EXPECT_TRUE(named("Paper"));
    EXPECT_FALSE(named("Late"));
}

TEST(SignRule, ASignNeedsItsSpinFlag) {
    struct Case {
        const char* name;
        const char* animator;  // the sign's "animator" entry, or "" for none
        bool loads;
    };
    const std::vector<Case> cases = {
        {"no state machine", "", false},
        {"a state machine without the flag", R"(, "animator": {"flags": ["lompat"]})", false},
        {"the flag", R"(, "animator": {"flags": ["lompat", "putar"]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentRegistry registry;
        registerObstacleComponents(registry);
        Catalog catalog;
        const std::string scene = std::string(R"({"scene": 1, "objects": [{"name": "Sign")") + c.animator +
                                  R"(, "components": [{"type": "rambuanimator"}]}]})";
        const LoadReport r = loadCatalogFromText({{"scene.json", scene}}, {}, registry, catalog);
        EXPECT_EQ(r.ok, c.loads) << r.error;
        if (!c.loads) {
            for (const char* fragment : {"scene.json", "object \"Sign\"", "component \"rambuanimator\"", "\"putar\""}) {
                EXPECT_NE(r.error.find(fragment), std::string::npos) << "missing " << fragment << " in: " << r.error;
            }
        }
    }
}

}  // namespace
}  // namespace wr::testing
