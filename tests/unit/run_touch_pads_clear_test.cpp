// The jump and slide pads hide nothing that hurts: over six minutes of the real run, which
// brings every kind of threat many times (the late rhythms too), no fly, spider, paper or
// sign is drawn behind either pad while it is still ahead of the cat. The pictures are those
// of the draw list, so the camera's shake, a fly's bob and a spider's drop are all counted,
// and the check needs no copy of the paths the movers take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <map>
#include <string>

#include "engine/present/draw_list.hpp"
#include "engine/runtime/program.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "support/game_scenes.hpp"

namespace wr::testing {
namespace {

using TouchPads = GameScenes;

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What hurts the cat, by its tag (docs/run-world.md): the flies and spiders are the tagged
// children of their carriers and wear the picture; paper and signs are the pieces themselves.
bool threat(const std::string& tag) { return tag == "musuh" || tag == "musuh2" || tag == "kertas"; }

TEST_F(TouchPads, NoThreatAheadOfTheCatIsDrawnBehindTheJumpOrSlidePad) {
    // The seed draws which threat comes on a beat, and so when flies bob and the camera
    // shakes at a hit; three of them vary both.
    for (const std::uint64_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        program = std::make_unique<Program>(catalog, seed);
        pastFirstRun(*program);
        program->store().set(keys::nonaktiftutorial, 1);
        program->store().set(keys::nyawakucing, 5);
        program->requestScene(scenes::run);
        program->frame({});
        const Object cat = named("Cat1");
        const std::map<std::string, ScreenRect> pads = {{"JumpButton", *named("JumpButton").def()->rect},
                                                        {"SlideButton", *named("SlideButton").def()->rect}};
        DrawList list;
        std::map<std::string, int> framesAhead;  // by the threat's object name
        for (int f = 0; f < 6 * 60 * 60; ++f) {
            shared(*program).nyawa.health = 100000;  // the cat never jumps: it must outlive every hit
            shared(*program).CharacterAnimation.darah = 100000;
            program->frame({});
            ASSERT_TRUE(named("JumpButton").active() && named("SlideButton").active()) << "frame " << f;
            buildDrawList(*program, {}, list);
            for (const Object& o : program->objects()) {
                if (!o.active() || !threat(o.tag()) || o.position().x <= cat.position().x) continue;
                const auto item = std::find_if(list.items.begin(), list.items.end(), [&](const DrawItem& i) {
                    return i.id == lastingIdOf(o) && i.kind == DrawItem::Kind::Picture;
                });
                ASSERT_NE(item, list.items.end()) << o.name() << " is ahead of the cat but not drawn";
                ++framesAhead[o.name()];
                for (const auto& [pad, rect] : pads) {
                    ASSERT_FALSE(overlaps(item->rect, rect))
                        << "frame " << f << ": " << o.name() << " (\"" << item->picture << "\" at " << item->rect.x
                        << ", " << item->rect.y << ", " << item->rect.w << " x " << item->rect.h << ") is behind "
                        << pad;
                }
            }
        }
        for (const char* kind : {"FlyBody", "Fly2Body", "SpiderBody", "Paper", "Sign"}) {
            EXPECT_GT(framesAhead[kind], 600) << kind << " came too seldom for the check to mean much";
        }
    }
}

}  // namespace
}  // namespace wr::testing
