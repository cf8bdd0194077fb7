// Hints for the device in hand, in the draw list of the real run: with keys shown, the
// tutorial's key caps and the skill button's X cap come and the hands and "tap ..." lines do
// not; with touch shown, the other way round; a key cap's text goes with its cap; and
// everything that is no hint is drawn alike, in the same order, whichever the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/present/draw_list.hpp"
#include "engine/runtime/program.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

using DrawListHints = GameScenes;

struct Seen {
    int keyCaps = 0;
    int hands = 0;
    std::vector<std::string> texts;
    bool hasText(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
    bool hasTextStarting(const std::string& t) const {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& s) { return s.starts_with(t); });
    }
};

Seen seen(const DrawList& list) {
    Seen s;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Picture && item.picture == "key-cap") ++s.keyCaps;
        if (item.kind == DrawItem::Kind::Picture && item.picture.starts_with("hand-")) ++s.hands;
        if (item.kind == DrawItem::Kind::Text) s.texts.push_back(item.text);
    }
    return s;
}

std::vector<std::uint64_t> ids(const DrawList& list) {
    std::vector<std::uint64_t> out;
    for (const DrawItem& item : list.items) out.push_back(item.id);
    return out;
}

// The items of `all` that are also in `a` and `b`: what neither hint set leaves out.
std::vector<std::uint64_t> common(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t id : a) {
        if (std::find(b.begin(), b.end(), id) != b.end()) out.push_back(id);
    }
    return out;
}

TEST_F(DrawListHints, TheTutorialShowsKeyCapsOrTapsByTheDeviceAndNothingElseChanges) {
    startGameScene(scenes::run, 5, [](Program& p) {
        pastFirstRun(p);
        p.store().set(keys::nonaktiftutorial, 2);  // the first run: the tutorial is open
    });
    ASSERT_TRUE(named("TutorialPanel").active());
    DrawList keys, touch, both;
    buildDrawList(*program, {}, keys, {}, Hint::Keys);
    buildDrawList(*program, {}, touch, {}, Hint::Touch);
    buildDrawList(*program, {}, both, {}, Hint::Any);

    struct Case {
        const char* name;
        const DrawList& list;
        bool caps, taps;
    };
    for (const Case& c :
         {Case{"keys", keys, true, false}, Case{"touch", touch, false, true}, Case{"both", both, true, true}}) {
        SCOPED_TRACE(c.name);
        const Seen s = seen(c.list);
        EXPECT_EQ(s.keyCaps > 0, c.caps);
        for (const char* cap : {"Space", "S", "X", "Esc"}) EXPECT_EQ(s.hasText(cap), c.caps) << cap;
        EXPECT_EQ(s.hands, c.taps ? 4 : 0);
        EXPECT_EQ(s.hasTextStarting("tap the up button"), c.taps);
        EXPECT_TRUE(s.hasText("How to play") && s.hasText("Jump") && s.hasText("Let's run!"));
    }
    // Every item of either list is one of the whole list, in its order, and what the two
    // share is all of the whole list but the hints: the key caps and their texts, the hands
    // and the tap lines.
    const std::vector<std::uint64_t> all = ids(both), k = ids(keys), t = ids(touch);
    EXPECT_EQ(common(all, k), k);
    EXPECT_EQ(common(all, t), t);
    const std::size_t shared = common(k, t).size();
    EXPECT_EQ(all.size() - shared, (k.size() - shared) + (t.size() - shared));
    // The caps kept for a jump or a slide key alone (KeyCap) leave out their pictures while
    // the second keys show, and come as empty texts.
    EXPECT_EQ(k.size() - shared, 7u * 2u + 2u) << "seven key caps with their texts";
    EXPECT_EQ(t.size() - shared, 4u * 2u) << "four hands with their lines";
}

TEST_F(DrawListHints, TheSkillButtonShowsItsXCapOnlyWhereKeysAre) {
    startGameScene(scenes::run, 30, [](Program& p) {
        pastFirstRun(p);
        p.store().set(keys::nonaktiftutorial, 1);
    });
    ASSERT_TRUE(named("SkillKeyHint").active());
    DrawList keys, touch;
    buildDrawList(*program, {}, keys, {}, Hint::Keys);
    buildDrawList(*program, {}, touch, {}, Hint::Touch);
    EXPECT_EQ(seen(keys).keyCaps, 1);
    EXPECT_TRUE(seen(keys).hasText("X"));
    EXPECT_EQ(seen(touch).keyCaps, 0);
    EXPECT_FALSE(seen(touch).hasText("X"));
}

}  // namespace
}  // namespace wr::testing
