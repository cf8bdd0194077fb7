// The character choice (buatngetest) into the run's MasukGame, the covers over characters
// not bought yet, and the character-change view (gantikarakter) with its log line.

#include <optional>
#include <string>
#include <vector>

#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"

namespace wr::testing {
namespace {

using MenusCharacter = RunSceneFixture;

// Small scenes written as JSON are loaded by prepare, which also gets the index of the scene to
// begin in, and are then stepped with frames. The choice in scene 2 reaches scene 1 through two
// shared flags, kirim and kirim2, which MasukGame turns into one visible character. Covers depend
// on a marker in the store or, when that is absent, on a dibelishop field. Values meant for a
// component's start have to be set after prepare and before the first frame.
const std::string kChoice = R"({"scene": 2, "objects": [
    {"name": "Choice", "components": [{"type": "buatngetest", "lanjut2": "Cover2", "lanjut3": "Cover3"}]},
    {"name": "Cover2"}, {"name": "Cover3"}]})";

// None of the three is given as inactive, so a single one left showing means that the other two
// were hidden by MasukGame.
const std::string kRun = R"({"scene": 1, "objects": [
    {"name": "Game", "components": [{"type": "MasukGame", "karakter1": "K1", "karakter2": "K2", "karakter3": "K3"}]},
    {"name": "K1"}, {"name": "K2"}, {"name": "K3"}]})";

TEST_F(MenusCharacter, TheChoiceStartsTheRunWithThatCharacter) {
    struct Case {
        const char* action;
        bool kirim, kirim2;
        const char* shown;
    };
    // Two flags tell three characters apart: kirim alone is the first, kirim2 alone the third, and
    // neither the second.
    const std::vector<Case> cases = {
        {"karakter1", true, false, "K1"},
        {"karakter2", false, false, "K2"},  // not bought: the run starts with it all the same
        {"karakter3", false, true, "K3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        prepare({kChoice, kRun}, 2);
        // Both flags begin opposite to what the start step should leave, so the checks after one
        // frame prove that it wrote them.
        fields().buatngetest.kirim = false;
        fields().buatngetest.kirim2 = true;
        frames(1);
        EXPECT_TRUE(fields().buatngetest.kirim) << "the start step preselects character 1";
        EXPECT_FALSE(fields().buatngetest.kirim2);

        // Set before the choice is made, to a value that a reset to normal speed would visibly
        // change.
        program->setTimeScale(0.5f);
        call("Choice", "buatngetest", c.action);
        // The scene changes one frame late: after this frame the choice is still on screen, and
        // the run is there after the next.
        frames(1);
        EXPECT_EQ(program->sceneIndex(), 2);
        EXPECT_EQ(fields().buatngetest.kirim, c.kirim);
        EXPECT_EQ(fields().buatngetest.kirim2, c.kirim2);
        frames(1);
        // The characters exist only in the run's scene, so there is no point in going on without
        // it.
        ASSERT_EQ(program->sceneIndex(), 1);
        EXPECT_EQ(program->timeScale(), 0.5f) << "the choice leaves the time scale alone";
        for (const char* k : {"K1", "K2", "K3"}) EXPECT_EQ(named(k).activeSelf(), std::string(k) == c.shown) << k;
    }
}

TEST_F(MenusCharacter, ACoverIsTakenAwayOnceItsCharacterIsBought) {
    struct Case {
        const char* name;
        // Marker words without the character number, which is appended ("dorun" + "2").
        std::optional<std::string> stored;  // under "beli2" / "beli3"
        std::string fallback;               // dibelishop.dibeli2 / dibeli3
        bool hidden;
    };
    // A stored marker beats the field: "dorun" in the store hides the cover even while the field
    // says "bukandorun". The field decides only when nothing is stored.
    const std::vector<Case> cases = {
        {"bought", "dorun", "", true},
        {"bought, shop started", "dorun", "bukandorun", true},
        {"not bought", "bukandorun", "bukandorun", false},
        {"absent, shop not started", std::nullopt, "", false},
        {"absent, shop started", std::nullopt, "bukandorun", false},
        {"absent, bought in this program run", std::nullopt, "dorun", true},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        for (const int which : {2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", character " + std::to_string(which));
            const std::string n = std::to_string(which);
            prepare({kChoice}, 2);
            // The number is added only to a real word, so the "empty" case stores a truly empty
            // string. An absent marker is not written at all, which is a different case from an
            // empty one.
            if (c.stored) store().set(which == 2 ? keys::beli2 : keys::beli3, *c.stored + (c.stored->empty() ? "" : n));
            (which == 2 ? fields().dibelishop.dibeli2 : fields().dibelishop.dibeli3) =
                c.fallback + (c.fallback.empty() ? "" : n);
            frames(2);
            EXPECT_EQ(named("Cover" + n).activeSelf(), !c.hidden);
            // Only one character's marker was set, so this catches a cover that follows the wrong
            // number.
            EXPECT_TRUE(named(which == 2 ? "Cover3" : "Cover2").activeSelf()) << "the other cover stays";
        }
    }
}

TEST_F(MenusCharacter, APurchaseMarkerSavedLaterHidesTheCoverOnTheNextFrameAndNothingShowsItAgain) {
    prepare({kChoice}, 2);
    frames(3);
    ASSERT_TRUE(named("Cover2").activeSelf());
    // The marker arrives after the start step has run, so the cover can go only if the store is
    // read again on later frames.
    store().set(keys::beli2, "dorun2");
    frames(1);
    EXPECT_FALSE(named("Cover2").activeSelf());
    // Hiding works one way: a marker changed back to not bought does not bring the cover back.
    store().set(keys::beli2, "bukandorun2");
    frames(3);
    EXPECT_FALSE(named("Cover2").activeSelf());
    EXPECT_TRUE(named("Cover3").activeSelf());
}

// Not valid JSON until changeView has put true or false in place of %1 and %2.
const std::string kChangeView = R"({"scene": 2, "objects": [
    {"name": "View", "components": [{"type": "gantikarakter", "karakter1": "C1", "karakter2": "C2"}]},
    {"name": "C1", "active": %1}, {"name": "C2", "active": %2}]})";

std::string changeView(bool c1, bool c2) {
    std::string s = kChangeView;
    // Works on a copy, so the template can be used again. The 2 is the length of the placeholder;
    // if it were missing, find would return npos and replace would throw.
    s.replace(s.find("%1"), 2, c1 ? "true" : "false");
    s.replace(s.find("%2"), 2, c2 ? "true" : "false");
    return s;
}

TEST_F(MenusCharacter, TheChangeViewShowsOneCharacterByTheFlagAtItsStartAndLogsTheFlagEveryFrame) {
    for (const bool flag : {true, false}) {
        // With both shown the view has to hide one, and with both hidden it has to show one, so
        // the two starts together test both directions.
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(flag ? "first" : "second") + (before ? ", both shown" : ", both hidden"));
            prepare({changeView(before, before)}, 2);
            fields().pause.gantikarakter = flag;
            frames(1);
            EXPECT_EQ(named("C1").activeSelf(), flag);
            EXPECT_EQ(named("C2").activeSelf(), !flag);
            const std::string line = flag ? "true" : "false";
            frames(2);
            // One line for each of the three frames so far. Taking the log empties it, so the
            // later check sees only the two frames after the flip.
            EXPECT_EQ(takeLog(), (std::vector<std::string>{line, line, line}));

            // Read at the start only; the log follows the flag.
            fields().pause.gantikarakter = !flag;
            frames(2);
            EXPECT_EQ(named("C1").activeSelf(), flag);
            EXPECT_EQ(named("C2").activeSelf(), !flag);
            const std::string flipped = flag ? "false" : "true";
            EXPECT_EQ(takeLog(), (std::vector<std::string>{flipped, flipped}));
        }
    }
}

}  // namespace
}  // namespace wr::testing
