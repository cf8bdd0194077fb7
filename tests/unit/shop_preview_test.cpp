// The character shop's preview (animasikucingshop): a skill plays only for a character bought
// in this program run, with its flag held for the run's time and the cues; and the preview
// skull (hancurtengkorakshop) gone 3 s after it is first shown.

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/animator.hpp"
#include "shop_fixture.hpp"
#include "state/anim_flags.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr::testing {
namespace {

// The skull comes after the cat and is shown in the data: the cat's start step hides it before
// the skull's own start, so its 3 s count from the preview. The success cue starts shown too.
const std::string kPreview = R"({"scene": 4, "objects": [
    {"name": "Purchases", "components": [{"type": "dibelishop"}]},
    {"name": "Cat", "animator": {"flags": ["jurus", "panggiltengkorak"]},
     "components": [{"type": "animasikucingshop", "tengorak": "Skull", "audio": "Yes", "audiofail": "No"}]},
    {"name": "Skull", "components": [{"type": "hancurtengkorakshop"}]},
    {"name": "Yes"},
    {"name": "No", "active": false}]})";

class PreviewTest : public ShopFixture {
protected:
    void open(float money, std::optional<std::string> beli2 = {}, std::optional<std::string> beli3 = {}) {
        prepare({kPreview}, scenes::characterShop);
        store().set(keys::Uangikan, money);
        if (beli2) store().set(keys::beli2, *beli2);
        if (beli3) store().set(keys::beli3, *beli3);
        frames(1);
    }
    void preview(const char* action) { act("Cat", "animasikucingshop", action); }
    bool flag(std::string_view name) { return named("Cat").animator()->flag(name); }
    // Frames until `name` goes false, -1 when it does not within `limit`.
    int framesUntilCleared(std::string_view name, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (!flag(name)) return n;
        }
        return -1;
    }
};

TEST_F(PreviewTest, TheStartStepHidesTheSkullAndTheSuccessCue) {
    open(0.0f);
    EXPECT_FALSE(shown("Skull"));
    EXPECT_FALSE(shown("Yes"));
    frames(400);
    EXPECT_TRUE(named("Skull").alive()) << "a skull never shown is never removed";
}

TEST_F(PreviewTest, ASkillPlaysOnlyForACharacterBoughtInThisProgramRun) {
    struct Case {
        const char* name;
        const char* purchase;  // dibelishop action, or null
        std::optional<std::string> beli2, beli3;
        const char* action;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"2 not bought", nullptr, {}, {}, "jurus2", false},
        {"2 owned from an earlier start", nullptr, "dorun2", {}, "jurus2", false},
        {"2 bought now", "beli2", {}, {}, "jurus2", true},
        {"2 bought again although owned", "beli2", "dorun2", {}, "jurus2", true},
        {"3 bought, 2 asked", "beli3", {}, {}, "jurus2", false},
        {"3 not bought", nullptr, {}, {}, "panggilskeleton", false},
        {"3 owned from an earlier start", nullptr, {}, "dorun3", "panggilskeleton", false},
        {"3 bought now", "beli3", {}, {}, "panggilskeleton", true},
        {"2 bought, 3 asked", "beli2", {}, {}, "panggilskeleton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1000.0f, c.beli2, c.beli3);
        if (c.purchase) act("Purchases", "dibelishop", c.purchase);
        preview(c.action);
        const bool star = std::string(c.action) == "jurus2";
        const std::string_view own = star ? flags::jurus : flags::panggiltengkorak;
        EXPECT_EQ(flag(own), c.plays);
        EXPECT_FALSE(flag(star ? flags::panggiltengkorak : flags::jurus));
        EXPECT_EQ(shown("Skull"), c.plays && !star);
        EXPECT_EQ(shown("Yes"), c.plays);
        EXPECT_EQ(shown("No"), !c.plays);
        if (c.plays) {
            EXPECT_EQ(framesUntilChange("Yes", true), 60) << "the success cue lasts 1 s";
        } else {
            EXPECT_EQ(framesUntilChange("No", true), 6) << "the failure cue lasts 0.1 s";
            frames(300);
            EXPECT_FALSE(flag(own));
        }
    }
}

TEST_F(PreviewTest, FlagsAreHeldAsLongAsTheSkillsInTheRun) {
    struct Case {
        const char* purchase;
        const char* action;
        std::string_view flag;
        int frames;
    };
    const std::vector<Case> cases = {
        {"beli2", "jurus2", flags::jurus, 210},                      // 3.5 s
        {"beli3", "panggilskeleton", flags::panggiltengkorak, 150},  // 2.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        open(1000.0f);
        act("Purchases", "dibelishop", c.purchase);
        preview(c.action);
        EXPECT_EQ(framesUntilCleared(c.flag), c.frames);

        // A repeat does not lengthen it: the first call's task clears the flag at its own time.
        preview(c.action);  // frame 0
        frames(59);
        preview(c.action);  // frame 60
        EXPECT_EQ(framesUntilCleared(c.flag), c.frames - 60);
    }
}

TEST_F(PreviewTest, TheSkullIsGoneThreeSecondsAfterItIsFirstShown) {
    open(1000.0f);
    act("Purchases", "dibelishop", "beli3");
    frames(100);                 // time passes before the preview: it does not count
    preview("panggilskeleton");  // frame 0
    ASSERT_TRUE(shown("Skull"));
    frames(178);
    EXPECT_TRUE(named("Skull").alive()) << "frame 178";
    frames(1);
    EXPECT_TRUE(named("Skull").alive()) << "frame 179";
    frames(1);
    EXPECT_FALSE(named("Skull").alive()) << "frame 180, 3 s after it was shown";

    // Without a skull the preview still plays the flag and the success cue.
    frames(200);
    preview("panggilskeleton");
    EXPECT_TRUE(flag(flags::panggiltengkorak));
    EXPECT_TRUE(shown("Yes"));
    EXPECT_EQ(framesUntilCleared(flags::panggiltengkorak), 150);
}

}  // namespace
}  // namespace wr::testing
