// Buttons that press a key: a pointer or a script pressing one presses its key for the whole
// frame, before any binding runs, so every component and every button mapped to that key
// sees the key itself, wherever they come in scene order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "program_fixture.hpp"

namespace wr::testing {
namespace {

// "Relay" (W presses Q) comes after "Chain" (Q presses Space): the keys settle whatever the
// order of the buttons.
const std::string kPadScene = R"({"scene": 0, "objects": [
    {"name": "A", "components": [{"type": "probe"}]},
    {"name": "SpaceButton", "button": {"onClick": ["A/probe.Poke"], "keys": ["Space"]}},
    {"name": "Pad", "rect": [0, 600, 100, 100], "button": {"pressesKey": "Space"}},
    {"name": "Chain", "button": {"pressesKey": "Space", "keys": ["Q"]}},
    {"name": "Relay", "button": {"pressesKey": "Q", "keys": ["W"]}},
    {"name": "Locked", "rect": [200, 600, 100, 100], "button": {"pressesKey": "Space", "interactable": false}},
    {"name": "Hidden", "active": false, "rect": [400, 600, 100, 100], "button": {"pressesKey": "Space"}}]})";

class KeyButtons : public ProgramFixture {
protected:
    void pointer(PointerEvent::Kind kind, Vec2 at) { next.pointers.push_back({kind, 3, at}); }
    void click(const std::string& name) { next.clicks.push_back(named(name)); }
};

TEST_F(KeyButtons, APressIsTheKeyForComponentsAndMappedButtonsAlike) {
    struct Case {
        const char* name;
        std::function<void()> input;
        bool space;  // Space pressed in the frame, as components read it
    };
    using K = PointerEvent::Kind;
    const Case cases[] = {
        {"pointer down on the pad",
         [this] {
             pointer(K::Down, {50, 650});
         },
         true},
        {"script click on the pad", [this] { click("Pad"); }, true},
        {"the pad and the real key together",
         [this] {
             pointer(K::Down, {50, 650});
             next.keys.press(Key::Space);
         },
         true},
        {"two keys down a chain of key buttons", [this] { next.keys.press(Key::W); }, true},
        {"a pointer moving and lifting over the pad",
         [this] {
             pointer(K::Move, {50, 650});
             pointer(K::Up, {50, 650});
         },
         false},
        {"a pad that is not interactable",
         [this] {
             pointer(K::Down, {250, 650});
         },
         false},
        {"a hidden pad", [this] { click("Hidden"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startScene(kPadScene);
        takeLog();
        c.input();
        frames(1);
        EXPECT_EQ(program->keys().wasPressed(Key::Space), c.space);
        EXPECT_FALSE(program->keys().wasReleased(Key::Space)) << "a key button presses, it never releases";
        const auto log = takeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "A:poke"), c.space ? 1 : 0)
            << "the button mapped to Space is pressed once, as by the key";
        frames(1);
        EXPECT_FALSE(program->keys().wasPressed(Key::Space)) << "for that frame only";
    }
}

}  // namespace
}  // namespace wr::testing
