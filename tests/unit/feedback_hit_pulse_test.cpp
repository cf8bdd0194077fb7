// The pulse of vibration on a hit: a short one for each heart lost, a longer one when the last
// goes, none for the hearts brought down to the owned slots at the start, none while the
// player has vibration off; and the game loop hands the longest pulse of its frames to the host.

#include <vector>

#include "feedback/register_feedback.hpp"
#include "run_scene_fixture.hpp"
#include "state/save_keys.hpp"

namespace wr::testing {
namespace {

class HitPulseTest : public RunSceneFixture {
protected:
    HitPulseTest() { registerFeedbackComponents(registry); }

    // The pulse of each frame while `health` takes the values given, one a frame.
    std::vector<int> pulses(const std::vector<int>& health, bool vibration = true) {
        prepare({R"({"scene": 0, "objects": [{"name": "Pulse", "components": [{"type": "HitPulse"}]}]})"}, 0);
        store().set(keys::nyawakucing, 3);
        program->vibration = vibration;
        fields().nyawa.health = 5;  // as the hearts' start leaves them, above the owned slots
        std::vector<int> out;
        for (const int h : health) {
            fields().nyawa.health = h;
            program->frame({});
            out.push_back(program->pulseMs);
        }
        return out;
    }
};

TEST_F(HitPulseTest, AShortPulseForAHeartLostAndALongOneForTheLast) {
    struct Case {
        const char* what;
        std::vector<int> health;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"brought down to the owned slots: no hit", {5, 3, 3}, {0, 0, 0}},
        {"one heart, then two at once", {3, 3, 2, 2, 0 + 1, 1}, {0, 0, 60, 0, 60, 0}},
        {"healed, then hit", {3, 2, 3, 2}, {0, 60, 0, 60}},
        {"the last heart: game over", {3, 1, 0, 0, -1}, {0, 60, 300, 0, 0}},
        {"paper takes three at once", {3, 0}, {0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pulses(c.health), c.expected);
    }
    EXPECT_EQ(pulses({3, 2, 0}, false), (std::vector<int>{0, 0, 0})) << "vibration off: no pulse";
}

}  // namespace
}  // namespace wr::testing
