// How loud the whole mix gets: ten minutes of the game, played by the autoplayer (three runs,
// one per cat, each with its skill, its pickups, a pause and its game over, and the main menu
// between them), with every sound the scene plays mixed offline as the desktop mixes it
// (offline_mix.hpp). The plain sum of all channels must stay a decibel under full scale, so
// that nothing clips however the cues fall on each other, and the desktop's limiter after the
// mixer leaves it so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/data/scene_loader.hpp"
#include "engine/present/peak_limiter.hpp"
#include "engine/present/sound_plan.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "game/register_components.hpp"
#include "offline_mix.hpp"
#include "run/input_rules.hpp"
#include "run_autoplayer.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

constexpr long kSecond = 60;  // frames
const double kMinusOneDb = 32768.0 * std::pow(10.0, -1.0 / 20.0);

double dbfs(double peak) { return 20.0 * std::log10(std::max(peak, 1.0) / 32768.0); }

class MixPeak : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents(registry);
        const LoadReport r = loadCatalog(wr::testing::kSourceDataDir, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
    }

    ComponentRegistry registry;
    Catalog catalog;
};

TEST_F(MixPeak, TenMinutesOfPlayNeverComeWithinADecibelOfFullScale) {
    Program program(catalog, 3);
    program.adaptInput = gameInputRules();
    program.store().set(keys::nyawakucing, 5);
    program.store().erase(keys::nonaktiftutorial.name);
    SoundPlan plan;
    testing::OfflineMix mix(wr::testing::kSoundDir);
    std::set<std::string> heard;
    double worstAt = 0.0;
    std::string worstSounding;

    const auto frame = [&](const FrameInput& in) {
        program.frame(in);
        const SoundPlan::Decisions d = plan.update(soundsOf(program));
        for (const SoundPlan::Start& s : d.starts) heard.insert(s.clip);
        const double before = mix.unclampedPeak;
        mix.frame(d);
        if (mix.unclampedPeak > before) {
            worstAt = static_cast<double>(program.frameCount()) / kSecond;
            worstSounding = mix.sounding();
        }
    };
    const auto click = [&](const char* name) {
        FrameInput in;
        for (const Object& o : program.findByName(name)) in.clicks.push_back(o);
        frame(in);
    };

    // The first run sets no high score (the sad phrase), the second and third do (the fanfare).
    for (int cat = 1; cat <= 3; ++cat) {
        program.requestScene(scenes::mainMenu);
        for (long f = 0; f < 5 * kSecond; ++f) frame({});
        program.store().set(keys::HighScore, cat == 1 ? 1.0e9f : 0.0f);
        shared(program).buatngetest.kirim = cat == 1;
        shared(program).buatngetest.kirim2 = cat == 3;
        program.requestScene(scenes::run);
        frame({});
        ASSERT_EQ(program.sceneIndex(), scenes::run);
        testing::Autoplayer player;
        for (long f = 0; f < 190 * kSecond; ++f) {
            // The hearts never run out before the end, and a potion's and a fish bone's sound
            // come every twelve seconds whatever the autoplayer picks up.
            SharedFields& s = shared(program);
            if (s.nyawa.health < 3) s.nyawa.health = 5;
            if (f % (12 * kSecond) == 6 * kSecond) s.efekhatipotion.audiohati = true;
            if (f % (12 * kSecond) == 0) s.tulangikan2.audiouang = true;
            if (f == 100 * kSecond) click("PauseButton");
            if (f == 103 * kSecond) click("PausePanelResume");
            frame(player.next(program));
        }
        shared(program).nyawa.health = 0;
        for (long f = 0; f < 8 * kSecond; ++f) frame({});
    }

    EXPECT_TRUE(mix.missing.empty()) << mix.missing.front();
    for (const char* cue :
         {"jump", "slide", "click", "coin", "heal", "shield", "star", "skeleton", "rattle", "enemydeath", "music-intro",
          "music-background", "ambience", "tunnel", "music-highscore", "gameover", "music-gameover", "music-menu"}) {
        EXPECT_TRUE(heard.count(cue)) << "never heard: " << cue;
    }
    const auto loudest = std::max_element(mix.out.begin(), mix.out.end(), [](std::int16_t a, std::int16_t b) {
        return std::abs(int{a}) < std::abs(int{b});
    });
    const long full =
        std::count_if(mix.out.begin(), mix.out.end(), [](std::int16_t s) { return s >= 32767 || s <= -32768; });
    std::printf("%.1f min mixed: peak %.2f dBFS at %.1f s (%s), %ld samples at full scale\n",
                static_cast<double>(mix.out.size()) / 44100.0 / 60.0, dbfs(mix.unclampedPeak), worstAt,
                worstSounding.c_str(), full);
    EXPECT_GE(mix.out.size(), 10u * 60u * 44100u);
    EXPECT_LE(mix.unclampedPeak, kMinusOneDb)
        << "the mix peaks at " << dbfs(mix.unclampedPeak) << " dBFS at " << worstAt << " s, with " << worstSounding;

    // And what the desktop's limiter makes of it: the same, for a mix that never comes near.
    std::vector<std::int16_t> stereo;
    stereo.reserve(2 * mix.out.size());
    for (std::int16_t s : mix.out) stereo.insert(stereo.end(), {s, s});
    PeakLimiter limiter(44100);
    std::vector<std::int16_t> limited = stereo;
    for (std::size_t at = 0; at < limited.size(); at += 512) {
        limiter.process(limited.data() + at, std::min<std::size_t>(512, limited.size() - at));
    }
    EXPECT_TRUE(limited == stereo) << "the limiter changed a mix that stays under its threshold";
    EXPECT_LE(std::abs(int{*loudest}), kMinusOneDb);
}

}  // namespace
}  // namespace wr
