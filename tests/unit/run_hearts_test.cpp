// The run's hearts: owned slots, icons, damage and heals by contact, slide protection and
// the heart shield.

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/nyawa.hpp"
#include "run/register_run.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// The hero carries the hearts and the character, as in the run; five heart icons.
const std::string kRunScene = R"({"scene": 1, "objects": [
    {"name": "Hero", "tag": "Player",
     "animator": {"flags": ["lompat", "kebawah", "jurus", "panggiltengkorak"]},
     "components": [
        {"type": "nyawa", "darahberkurang": 1, "hearts": ["H0", "H1", "H2", "H3", "H4"],
         "fullHeart": "heart-full", "emptyHeart": "heart-empty"},
        {"type": "CharacterAnimation", "darahberkurang": 10, "waktu": 0.5}]},
    {"name": "H0", "image": {"picture": "none"}},
    {"name": "H1", "image": {"picture": "none"}},
    {"name": "H2", "image": {"picture": "none"}},
    {"name": "H3", "image": {"picture": "none"}},
    {"name": "H4", "image": {"picture": "none"}}]})";

// Runs the hearts together with the character on one object, so both see the same contacts and
// keys. Tests set hearts or guards after the start, queue input for the next frame and then
// compare the health field with the icons.
class HeartsTest : public ProgramFixture {
protected:
    // The component types must be in the registry before startRun reads a scene that names them.
    HeartsTest() { registerRunComponents(registry); }

    // Starts the run with "nyawakucing" already stored (or absent), as a later program run
    // finds it: the store must hold it before the start steps.
    void startRun(std::optional<std::int32_t> slots) {
        startScene(kRunScene, {}, [slots](Program& p) {
            if (slots) p.store().set(keys::nyawakucing, *slots);
        });
    }

    // Returns a reference, so tests can also write the hearts. It is looked up on the current
    // program at each call; don't keep the reference across a startRun.
    std::int32_t& health() { return shared(*program).nyawa.health; }
    nyawa& hearts() { return comp<nyawa>("Hero"); }
    // Queues the contact for the next frame. Several calls before one frames(1) deliver several
    // contacts in that same frame.
    void touch(const std::string& tag) { next.contacts.push_back({named("Hero"), true, tag}); }

    // Per icon: "full", "empty" or "hidden".
    std::vector<std::string> icons() {
        std::vector<std::string> out;
        for (int j = 0; j < 5; ++j) {
            const UiImage* image = named("H" + std::to_string(j)).image();
            // Visibility is tested first, because the picture of a hidden icon doesn't matter. A
            // picture other than the two hearts is returned by its own name, so an icon that was
            // not updated shows up as "none" in the failure text.
            if (!image->enabled) out.emplace_back("hidden");
            else
                out.emplace_back(image->picture == "heart-full"    ? "full"
                                 : image->picture == "heart-empty" ? "empty"
                                                                   : image->picture);
        }
        return out;
    }
};

using Icons = std::vector<std::string>;

TEST_F(HeartsTest, HeartsAreClampedToTheOwnedSlotsAndIconsBeyondThemHidden) {
    struct Case {
        std::optional<std::int32_t> slots;
        std::int32_t hearts;
        Icons icons;
    };
    const std::vector<Case> cases = {
        {5, 5, {"full", "full", "full", "full", "full"}},
        {3, 3, {"full", "full", "full", "hidden", "hidden"}},
        {2, 2, {"full", "full", "hidden", "hidden", "hidden"}},
        // Before the first-run scene has stored the slots: 0 is stored, the run is lost at once.
        {std::nullopt, 0, {"hidden", "hidden", "hidden", "hidden", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots ? std::to_string(*c.slots) : "absent");
        startRun(c.slots);
        // Read straight after the start, with no further frame: the start step itself must already
        // have set hearts, icons and stored slots.
        EXPECT_EQ(health(), c.hearts);
        EXPECT_EQ(icons(), c.icons);
        EXPECT_EQ(shared(*program).nyawa.numofHearts, c.hearts);
        const auto stored = program->store().find(keys::nyawakucing.name);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, Store::Value(c.hearts)) << "the start step writes the slots back";
    }
}

// What protects the hero when the contacts arrive: nyawa's own shield, the shield of
// CharacterAnimation, or a press of the slide key. The first stops all three kinds of damage, the
// second none, and the slide key only paper.
enum class HeartGuard { None, HeartShield, HeroShield, SlideKey };

TEST_F(HeartsTest, ContactsCostAndGiveHearts) {
    struct Case {
        const char* name;
        std::int32_t slots;
        std::int32_t before;
        HeartGuard guard;
        std::vector<std::string> tags;  // contacts of one frame
        std::int32_t after;
        Icons icons;
    };
    // An enemy costs 1 heart, a big enemy 2 and paper 3, while a heal gives 1 up to the owned
    // slots. Paper and heal together turn 5 into 5 - 3 + 1 = 3. Damage is not stopped at zero:
    // paper takes 2 to -1, which shows as all owned icons empty. A shield blocks damage but lets a
    // heal through.
    const std::vector<Case> cases = {
        {"paper with two slots",
         2,
         2,
         HeartGuard::None,
         {"kertas"},
         -1,
         {"empty", "empty", "hidden", "hidden", "hidden"}},
        {"big enemy on the last heart",
         2,
         1,
         HeartGuard::None,
         {"musuh2"},
         -1,
         {"empty", "empty", "hidden", "hidden", "hidden"}},
        {"enemy", 3, 3, HeartGuard::None, {"musuh"}, 2, {"full", "full", "empty", "hidden", "hidden"}},
        {"big enemy", 3, 3, HeartGuard::None, {"musuh2"}, 1, {"full", "empty", "empty", "hidden", "hidden"}},
        {"heal at full hearts", 3, 3, HeartGuard::None, {"heal"}, 3, {"full", "full", "full", "hidden", "hidden"}},
        {"heal", 3, 1, HeartGuard::None, {"heal"}, 2, {"full", "full", "empty", "hidden", "hidden"}},
        {"paper and heal in one frame",
         5,
         5,
         HeartGuard::None,
         {"kertas", "heal"},
         3,
         {"full", "full", "full", "empty", "empty"}},
        {"ground and other tags",
         3,
         3,
         HeartGuard::None,
         {"tanah", "box", "Player2"},
         3,
         {"full", "full", "full", "hidden", "hidden"}},
        {"shielded enemy", 3, 3, HeartGuard::HeartShield, {"musuh"}, 3, {"full", "full", "full", "hidden", "hidden"}},
        {"shielded big enemy",
         3,
         3,
         HeartGuard::HeartShield,
         {"musuh2"},
         3,
         {"full", "full", "full", "hidden", "hidden"}},
        {"shielded paper", 3, 3, HeartGuard::HeartShield, {"kertas"}, 3, {"full", "full", "full", "hidden", "hidden"}},
        {"shielded heal", 3, 1, HeartGuard::HeartShield, {"heal"}, 2, {"full", "full", "empty", "hidden", "hidden"}},
        // The character's own shield does not protect the hearts.
        {"enemy under the hero's shield",
         3,
         3,
         HeartGuard::HeroShield,
         {"musuh"},
         2,
         {"full", "full", "empty", "hidden", "hidden"}},
        {"paper while sliding",
         3,
         3,
         HeartGuard::SlideKey,
         {"kertas"},
         3,
         {"full", "full", "full", "hidden", "hidden"}},
        {"enemy while sliding",
         3,
         3,
         HeartGuard::SlideKey,
         {"musuh"},
         2,
         {"full", "full", "empty", "hidden", "hidden"}},
        {"big enemy while sliding",
         3,
         3,
         HeartGuard::SlideKey,
         {"musuh2"},
         1,
         {"full", "empty", "empty", "hidden", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun(c.slots);
        // Written after the start, since the start fills the hearts up to the owned slots; a row
        // such as 1 of 3 can't be set up earlier.
        health() = c.before;
        if (c.guard == HeartGuard::HeartShield) call("Hero", "nyawa", "Imun");
        if (c.guard == HeartGuard::HeroShield) call("Hero", "CharacterAnimation", "Imun");
        if (c.guard == HeartGuard::SlideKey) next.keys.press(Key::Down);
        // The guard gets a frame of its own, so that it is in force before the contacts come.
        frames(1);
        // All tags of the row go into one frame, which tests their combined effect and not a
        // sequence of frames.
        for (const auto& tag : c.tags) touch(tag);
        frames(1);
        EXPECT_EQ(health(), c.after);
        EXPECT_EQ(icons(), c.icons);
    }
}

TEST_F(HeartsTest, OwnedSlotsAreReadAfreshEveryTick) {
    startRun(2);
    // Buying slots in mid-run adds empty hearts: 2 of 2 becomes 2 of 4, with two more icons shown
    // but not filled.
    program->store().set(keys::nyawakucing, 4);
    frames(1);
    EXPECT_EQ(health(), 2) << "the clamp never raises";
    EXPECT_EQ(icons(), (Icons{"full", "full", "empty", "empty", "hidden"}));
    // Lowering the slots does cut the hearts, from 2 to 1, and hides the icons beyond the first in
    // the same tick.
    program->store().set(keys::nyawakucing, 1);
    frames(1);
    EXPECT_EQ(health(), 1);
    EXPECT_EQ(icons(), (Icons{"full", "hidden", "hidden", "hidden", "hidden"}));
}

TEST_F(HeartsTest, EverySlideKeyPressProtectsForTwoSecondsAndTheFirstToEndClearsIt) {
    for (const Key key : {Key::Down, Key::S}) {
        SCOPED_TRACE(key == Key::Down ? "Down" : "S");
        startRun(5);
        // A queued key is seen in the next frame, so time zero of this test lies one frame ahead
        // of the current time.
        const double t0 = program->time() + Program::kFrameSeconds;  // the first press's frame
        // Runs frames until game time is `s` seconds after the first press; `press` puts the
        // key into the last of them.
        const auto until = [&](double s, bool press = false) {
            while (program->time() + Program::kFrameSeconds < t0 + s - 1e-9) frames(1);
            // The loop stops one frame short of the wanted time, so the key queued here lands in
            // the frame at that time. The 1e-9 in the loop condition keeps rounding in the summed
            // frame times from adding a frame.
            if (press) next.keys.press(key);
            frames(1);
        };
        until(0.0, true);
        EXPECT_TRUE(hearts().sedangmeluncur);
        // Starts a second two-second task, due at 3.5 s, without extending or cancelling the first
        // one, due at 2 s.
        until(1.5, true);
        // The checks at 1.95 s and 2.05 s bracket the end of the first task.
        until(1.95);
        EXPECT_TRUE(hearts().sedangmeluncur);
        until(2.05);
        EXPECT_FALSE(hearts().sedangmeluncur) << "ends 2 s after the first press, not the second";
        touch("kertas");
        frames(1);
        // Paper costs its full 3 hearts again, 5 - 3 = 2, so the cleared flag really ends the
        // protection.
        EXPECT_EQ(health(), 2);

        // The second press's task is still running and cuts a third press short.
        health() = 5;
        // On its own this press would protect until 4.5 s. The checks at 3.45 s and 3.55 s show it
        // ending at 3.5 s instead.
        until(2.5, true);
        until(3.45);
        EXPECT_TRUE(hearts().sedangmeluncur);
        until(3.55);
        EXPECT_FALSE(hearts().sedangmeluncur) << "cleared by the task of the press at 1.5 s";
    }
}

TEST_F(HeartsTest, SlideProtectionDoesNotFollowTheCharacterSlide) {
    startRun(5);
    // Puts the hero on the ground before the jump is called. The assertion that follows makes sure
    // the jump is under way, since otherwise the slide check would prove nothing.
    next.contacts.push_back({named("Hero"), true, "tanah"});
    frames(1);
    call("Hero", "CharacterAnimation", "Jump");
    frames(1);
    ASSERT_TRUE(comp<CharacterAnimation>("Hero").sedanglompat);
    // One key press reaches both components: the character refuses to slide in the air, while the
    // hearts look at the key alone.
    next.keys.press(Key::S);
    frames(1);
    EXPECT_FALSE(comp<CharacterAnimation>("Hero").sedangmeluncur) << "no slide during a jump";
    EXPECT_TRUE(hearts().sedangmeluncur) << "yet the hearts are protected";

    // Outlasts the character's own slide of 0.5 s.
    startRun(5);
    next.keys.press(Key::S);
    frames(1);
    EXPECT_TRUE(comp<CharacterAnimation>("Hero").sedangmeluncur);
    // 60 frames are 1 s, past the character's slide of 0.5 s and well short of the 2 s of heart
    // protection.
    frames(60);
    EXPECT_FALSE(comp<CharacterAnimation>("Hero").sedangmeluncur);
    EXPECT_TRUE(hearts().sedangmeluncur);
}

TEST_F(HeartsTest, HeartShieldLastsTwoPointOneSeconds) {
    startRun(5);
    call("Hero", "nyawa", "Imun");
    frames(1);
    // The two checks lie a few frames before and after the end of the shield: 2.1 s are 126
    // frames, and the frames run after the first one are 119 and then 131.
    frames(119);  // 1.98 s
    EXPECT_TRUE(hearts().bertahan);
    frames(12);  // 2.18 s
    EXPECT_FALSE(hearts().bertahan);
    // With the shield gone an ordinary enemy costs its 1 heart again, 5 to 4.
    touch("musuh");
    frames(1);
    EXPECT_EQ(health(), 4);
}

}  // namespace
}  // namespace wr::testing
