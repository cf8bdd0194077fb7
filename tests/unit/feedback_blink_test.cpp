// The hero's looks while protected and after a hit: it blinks while either of its protections
// holds, flashes red after losing hearts, and is drawn plainly otherwise. Nothing else changes.

#include <string>

#include "feedback/register_feedback.hpp"
#include "program_fixture.hpp"
#include "run/register_run.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

const std::string kHeroScene = R"({"scene": 1, "objects": [
    {"name": "Hero", "tag": "Player",
     "animator": {"flags": ["lompat", "kebawah", "jurus", "panggiltengkorak"]},
     "components": [
        {"type": "nyawa", "darahberkurang": 1},
        {"type": "CharacterAnimation"},
        {"type": "HeroBlink"}]}]})";

class BlinkTest : public ProgramFixture {
protected:
    BlinkTest() {
        registerRunComponents(registry);
        registerFeedbackComponents(registry);
    }
    void start() {
        startScene(kHeroScene, {}, [](Program& p) { p.store().set(keys::nyawakucing, 5); });
    }
    Color tint() { return named("Hero").tint(); }
    // Over `n` frames: how many showed the hero dimmed, tinted red, or plain.
    struct Seen {
        int dim = 0, red = 0, plain = 0;
    };
    Seen watch(int n) {
        Seen s;
        for (int f = 0; f < n; ++f) {
            frames(1);
            const Color c = tint();
            if (c.a < 255) ++s.dim;
            else if (c.g < 255) ++s.red;
            else ++s.plain;
        }
        return s;
    }
};

TEST_F(BlinkTest, TheHeroBlinksForAsLongAsEitherProtectionHolds) {
    for (const char* type : {"CharacterAnimation", "nyawa"}) {
        start();
        EXPECT_EQ(watch(30).plain, 30);
        call("Hero", type, "Imun");  // 2.1 s of protection
        const Seen during = watch(120);
        EXPECT_GT(during.dim, 40) << type;
        EXPECT_GT(during.plain, 40) << type;
        frames(10);
        EXPECT_EQ(watch(60).plain, 60) << type << ": plain again once the protection ends";
    }
}

TEST_F(BlinkTest, LosingHeartsFlashesTheHeroRedForAMomentAndAPausedRunHoldsIt) {
    start();
    next.contacts.push_back({named("Hero"), true, "musuh"});
    const Seen hit = watch(40);  // 0.6 s and a little
    EXPECT_GT(hit.red, 12);
    EXPECT_EQ(hit.dim, 0);
    EXPECT_EQ(watch(30).plain, 30);

    next.contacts.push_back({named("Hero"), true, "musuh"});
    frames(1);
    program->setTimeScale(0.0f);
    frames(1);
    const Color held = tint();
    for (int f = 0; f < 20; ++f) {
        frames(1);
        ASSERT_EQ(tint(), held);
    }
}

}  // namespace
}  // namespace wr::testing
