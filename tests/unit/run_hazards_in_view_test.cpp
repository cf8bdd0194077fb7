// Nothing hides a hazard: on the real run scene the leaf wipe and the tunnel are drawn behind
// the cat, the enemies, paper and signs, so a wipe or a tunnel passing never covers the lane.

#include <string>
#include <string_view>
#include <vector>

#include "engine/present/draw_list.hpp"
#include "engine/runtime/program.hpp"
#include "state/save_keys.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

using HazardsInView = GameScenes;

bool coverPicture(std::string_view picture) { return picture == "transition" || picture == "tunnel"; }

// The cat (in any skin and pose) and what hurts it.
bool mustShow(std::string_view picture) {
    for (std::string_view hazard : {"fly", "spider", "paper", "sign"}) {
        if (picture.starts_with(hazard)) return true;
    }
    for (std::string_view pose : {"-run", "-jump", "-slide", "-stand", "-skill"}) {
        if (picture.find(pose) != std::string_view::npos) return true;
    }
    return false;
}

TEST_F(HazardsInView, TheWipeAndTheTunnelAreDrawnBehindTheCatAndEveryHazard) {
    startGameScene(1, 1, [](Program& p) {
        pastFirstRun(p);
        p.store().set(keys::nyawakucing, 100000);
    });
    DrawList list;
    int framesWithCover = 0;
    for (int f = 0; f < 40 * 60; ++f) {
        shared(*program).nyawa.health = 100000;
        shared(*program).CharacterAnimation.darah = 100000;
        program->frame({});
        buildDrawList(*program, {}, list);
        std::size_t lastCover = 0;
        bool cover = false;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (list.items[i].kind == DrawItem::Kind::Picture && coverPicture(list.items[i].picture)) {
                lastCover = i;
                cover = true;
            }
        }
        if (!cover) continue;
        ++framesWithCover;
        for (std::size_t i = 0; i < lastCover; ++i) {
            const DrawItem& item = list.items[i];
            if (item.kind == DrawItem::Kind::Picture && mustShow(item.picture)) {
                ADD_FAILURE() << "frame " << f << ": \"" << item.picture << "\" is drawn under \""
                              << list.items[lastCover].picture << "\"";
                return;
            }
        }
    }
    EXPECT_GT(framesWithCover, 60) << "the wipe and a tunnel come in the first 40 s";
}

}  // namespace
}  // namespace wr::testing
