// The hero's red flash on the real run scene: a run that starts with fewer heart slots than
// the five hearts it is given loses the extra hearts to the slots at once, which is no hit.

#include <cstdint>

#include "engine/runtime/program.hpp"
#include "state/save_keys.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

using BlinkOnTheRunScene = GameScenes;

TEST_F(BlinkOnTheRunScene, NoRedFlashAtTheStartOfARunWhateverTheHeartSlots) {
    for (const std::int32_t slots : {2, 3, 4, 5}) {
        SCOPED_TRACE(slots);
        startGameScene(1, 1, [slots](Program& p) {
            pastFirstRun(p);
            p.store().set(keys::nyawakucing, slots);
        });
        int red = 0;
        for (int f = 0; f < 90; ++f) {
            program->frame({});
            const Color c = program->findWithTag("Player").tint();
            if (c.a == 255 && c.g < 255) ++red;
        }
        EXPECT_EQ(red, 0);
        EXPECT_EQ(shared(*program).nyawa.health, slots) << "the hearts are the slots";
    }
}

}  // namespace
}  // namespace wr::testing
