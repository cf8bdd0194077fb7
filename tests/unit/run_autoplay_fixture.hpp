#pragma once
// The real run scene played by the autoplayer (run_autoplayer.hpp) for a test: the catalog
// loaded once per suite, a run started as the game starts one, and what happened told in
// words when a test fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/runtime/program.hpp"
#include "run/input_rules.hpp"
#include "real_catalog.hpp"
#include "run_autoplayer.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"
#include "support/test_paths.hpp"

namespace wr::testing {

inline constexpr long kFramesPerSecond = 60;
inline constexpr long kThreeMinutes = 3 * 60 * kFramesPerSecond;

// Threats that must come past the cat in three minutes, so that surviving means something.
// The run's rhythms bring seventy to ninety, as the seed draws (fewer pass a cat whose skill
// clears them); a few dozen is the floor, well under that so that a retuned schedule passes.
inline constexpr int kMinCleared = 40;

struct RunResult {
    long frames = 0;  // played after the scene loaded
    int health = 0;
    long catGoneAt = -1;   // the first frame after which no cat was shown, -1 while it is
    int catToughness = 0;  // the cat's own hit points at the end (CharacterAnimation.darah)
    Autoplayer player;
};

class Autoplay : public WithRealCatalog<> {
protected:
    // A run with `hearts` heart slots and cat `character` (1 to 3), played by a player of
    // `skill` for `frames` frames or until the hearts are gone; `idle` presses nothing.
    static RunResult play(std::uint64_t seed, long frames, bool idle = false, int character = 1, Skill skill = {},
                          int hearts = 5) {
        RunResult result{.player = Autoplayer(skill)};
        result.player.handsOff = idle;
        Program program(*catalog_, seed);
        program.adaptInput = gameInputRules();
        program.store().set(keys::nyawakucing, hearts);
        program.store().erase(keys::nonaktiftutorial.name);
        shared(program).buatngetest.kirim = character == 1;
        shared(program).buatngetest.kirim2 = character == 3;
        program.requestScene(scenes::run);
        program.frame({});
        EXPECT_EQ(program.sceneIndex(), scenes::run);
        for (; result.frames < frames; ++result.frames) {
            const int before = shared(program).nyawa.health;
            const FrameInput in = result.player.next(program);
            program.frame(in);
            const int after = shared(program).nyawa.health;
            if (after < before) result.player.hurt(before, after);
            // The cat also has hit points of its own, which nothing shows: at 0 it is removed
            // while the hearts stay.
            if (result.catGoneAt < 0 && program.findWithTag(tags::Player) == Object{}) {
                result.catGoneAt = static_cast<long>(program.frameCount());
            }
            if (after <= 0) {
                ++result.frames;
                break;
            }
        }
        result.health = shared(program).nyawa.health;
        result.catToughness = shared(program).CharacterAnimation.darah;
        return result;
    }

    static std::string describe(const RunResult& r) {
        std::ostringstream out;
        out.precision(3);
        out << "played " << static_cast<double>(r.frames) / kFramesPerSecond << " s, hearts left " << r.health
            << ", threats cleared " << r.player.cleared << ", jumps " << r.player.jumpsPressed << " (of which "
            << r.player.jumpsThatDidNotLift << " did not lift the cat), slides " << r.player.slidesPressed
            << ", skills fired " << r.player.skillsFired << ", the cat's own hit points " << r.catToughness;
        if (r.catGoneAt >= 0)
            out << "; the cat was gone after " << static_cast<double>(r.catGoneAt) / kFramesPerSecond << " s";
        for (const Hit& h : r.player.hits) {
            out << "\n  hit at " << static_cast<double>(h.frame) / kFramesPerSecond << " s (frame " << h.frame
                << "): \"" << h.tag << "\" at (" << h.at.x << ", " << h.at.y << "), the cat at (" << h.cat.x << ", "
                << h.cat.y << "), hearts left " << h.healthAfter;
        }
        return out.str();
    }
};


}  // namespace wr::testing
