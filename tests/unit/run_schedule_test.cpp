// The run's schedule, as a cat that does nothing meets it (its hearts kept up): every threat
// of ten minutes comes to the cat on a beat of 1.2 s, the first 4 s in, and no two on one
// beat, whatever the random spawners draw. That is what keeps every pattern fair: any two
// threats are at least 1.2 s apart, time for a jump and a slide or two jumps.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "run_autoplay_fixture.hpp"

namespace wr {
namespace {

constexpr long kBeat = 72;        // frames
constexpr long kFirstBeat = 240;  // the first fly, 4 s in

class RunSchedule : public testing::Autoplay {};

TEST_F(RunSchedule, EveryThreatComesOnItsOwnBeat) {
    for (const std::uint64_t seed : {1ull, 2ull, 3ull}) {
        Program program(*catalog_, seed);
        program.store().set(keys::nyawakucing, 5);
        program.store().erase(keys::nonaktiftutorial.name);
        shared(program).buatngetest.kirim = true;
        program.requestScene(scenes::run);
        program.frame({});
        std::map<std::uint64_t, float> lastX;
        std::map<long, std::string> beats;  // beat -> what came on it
        int threats = 0;
        for (long f = 0; f < 10 * 60 * 60; ++f) {
            program.frame({});
            shared(program).nyawa.health = 5;
            shared(program).CharacterAnimation.darah = 100;
            const float front = -6.0f + 1.0f;  // a unit before the cat's middle
            for (const Object& o : program.objects()) {
                if (!o.active() || !testing::isThreat(o.tag())) continue;
                const std::uint64_t key = (static_cast<std::uint64_t>(o.index()) << 32) | o.generation();
                const float x = o.position().x;
                const auto seen = lastX.find(key);
                if (seen != lastX.end() && seen->second > front && x <= front) {
                    ++threats;
                    const auto frame = static_cast<long>(program.frameCount());
                    const long beat = (frame - kFirstBeat + kBeat / 2) / kBeat;
                    const long off = frame - kFirstBeat - beat * kBeat;
                    EXPECT_LE(std::labs(off), 4) << "seed " << seed << ": \"" << o.tag() << "\" at frame " << frame
                                                 << " is " << off << " frames off its beat";
                    const auto [at, fresh] = beats.emplace(beat, o.tag());
                    EXPECT_TRUE(fresh) << "seed " << seed << ": \"" << o.tag() << "\" and \"" << at->second
                                       << "\" on one beat, frame " << frame;
                }
                lastX[key] = x;
            }
        }
        // Ten minutes bring a few hundred.
        EXPECT_GT(threats, 250) << "seed " << seed;
    }
}

}  // namespace
}  // namespace wr
