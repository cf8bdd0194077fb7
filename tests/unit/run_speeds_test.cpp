// The run scene at the three speeds of the speed keys (N 1, M 5, B 20): five minutes of game
// time, a jump every 1.5 s, the cat kept immune and its hearts full so that nothing ends the
// run. At every speed the ground carries the cat from piece to piece without letting go,
// every jump lifts it and lands it again, and it never leaves the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/runtime/program.hpp"
#include "real_catalog.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/input_rules.hpp"
#include "run/nyawa.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {
namespace {

constexpr double kPlayed = 5 * 60.0;  // seconds of game time
constexpr double kJumpEvery = 1.5;
constexpr double kLandsWithin = 1.2;  // a jump is back on the ground in about 0.85 s
constexpr float kScreenHalfHeight = 5.625f;

struct Speed {
    const char* name;
    Key key;
    float scale;
};

void PrintTo(const Speed& speed, std::ostream* out) { *out << speed.name; }

class RunAtSpeed : public testing::WithRealCatalog<::testing::TestWithParam<Speed>> {};


TEST_P(RunAtSpeed, TheGroundHoldsTheCatAndEveryJumpLands) {
    const Speed speed = GetParam();
    Program program(*catalog_, 5);
    program.adaptInput = gameInputRules();
    program.store().set(keys::nyawakucing, 5);
    shared(program).buatngetest.kirim = true;
    shared(program).buatngetest.kirim2 = false;
    program.requestScene(scenes::run);
    program.frame({});
    ASSERT_EQ(program.sceneIndex(), scenes::run);

    Object cat;
    nyawa* hearts = nullptr;
    CharacterAnimation* hero = nullptr;
    for (const Object& o : program.objects()) {
        if (!o.active()) continue;
        if (auto* h = o.get<nyawa>()) hearts = h;
        if (auto* c = o.get<CharacterAnimation>()) {
            hero = c;
            cat = o;
        }
    }
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hearts, nullptr);
    const auto frame = [&](const FrameInput& in) {
        // Immune and at full hearts, as the run bench keeps it: nothing ends the run.
        hearts->bertahan = true;
        hero->bertahan = true;
        shared(program).nyawa.health = 5;
        shared(program).CharacterAnimation.darah = 100;
        program.frame(in);
    };

    for (int n = 0; n < 30; ++n) frame({});  // standing on the first pieces
    ASSERT_TRUE(hero->menyentuhtanah);
    const float standing = cat.position().y;
    FrameInput key;
    key.keys.press(speed.key);
    frame(key);
    ASSERT_EQ(program.timeScale(), speed.scale);

    std::ostringstream faults;
    int faultCount = 0;
    const auto fault = [&](const std::string& what) {
        if (++faultCount <= 5) faults << "\n  at " << program.time() << " s: " << what;
    };
    const double start = program.time();
    double pressedAt = -1.0;  // the jump in the air, -1 while the cat stands
    float highest = standing;
    double nextJump = start + kJumpEvery;
    int jumps = 0;
    int landed = 0;
    while (program.time() - start < kPlayed) {
        FrameInput in;
        const bool jump = pressedAt < 0.0 && program.time() >= nextJump - 1e-6;
        if (jump) in.keys.press(Key::Space);
        frame(in);
        const float y = cat.position().y;
        if (std::abs(y) > kScreenHalfHeight) fault("the cat is off the screen, at y " + std::to_string(y));
        if (jump) {
            pressedAt = program.time();
            nextJump += kJumpEvery;
            highest = y;
            ++jumps;
            continue;
        }
        if (pressedAt < 0.0) {
            // Standing between jumps: on the ground, and counted so.
            if (!hero->menyentuhtanah) fault("the cat lost the ground between jumps");
            if (std::abs(y - standing) > 0.05f) fault("the cat is not standing, at y " + std::to_string(y));
            continue;
        }
        highest = std::max(highest, y);
        if (hero->menyentuhtanah && !hero->sedanglompat && program.time() - pressedAt > 0.2) {
            if (highest < standing + 1.5f) fault("a jump rose only to y " + std::to_string(highest));
            ++landed;
            pressedAt = -1.0;
        } else if (program.time() - pressedAt > kLandsWithin) {
            fault("a jump has not landed after " + std::to_string(kLandsWithin) + " s");
            pressedAt = -1.0;  // look for the next one
        }
    }
    EXPECT_EQ(faultCount, 0) << faultCount << " faults, the first:" << faults.str();
    // A jump every 1.5 s, each landing before the next.
    EXPECT_GE(jumps, static_cast<int>(kPlayed / kJumpEvery) - 1);
    EXPECT_GE(landed, jumps - 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunAtSpeed,
                         ::testing::Values(Speed{"normal", Key::N, 1.0f}, Speed{"M", Key::M, 5.0f},
                                           Speed{"B", Key::B, 20.0f}),
                         [](const ::testing::TestParamInfo<Speed>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace wr
