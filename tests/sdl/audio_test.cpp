// The sound bookkeeping (which sound object plays on which channel, what starts and stops
// each frame), and the SDL_mixer player on the dummy audio driver with the generated sounds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "frontends/sdl/audio.hpp"
#include "support/test_paths.hpp"

namespace wr::sdl {
namespace {

SoundSource sound(std::string clip, bool playing, std::uint32_t starts = 1, bool loop = false, float volume = 1.0f) {
    SoundSource s;
    s.clip = std::move(clip);
    s.loop = loop;
    s.volume = volume;
    s.playing = playing;
    s.starts = starts;
    return s;
}

// Sound objects by id, and the list the scene would hand over for them.
class SoundPlanTest : public ::testing::Test {
protected:
    SoundPlan::Decisions frame(const std::vector<std::uint64_t>& ids) {
        std::vector<SoundView> views;
        for (std::uint64_t id : ids) views.push_back({id, &sources[id]});
        return plan.update(views);
    }
    SoundPlan::Decisions frameWithAll() {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, source] : sources) ids.push_back(id);
        return frame(ids);
    }
    // Shows the object again, as the program does: playing, one more start.
    void show(std::uint64_t id) {
        sources[id].playing = true;
        ++sources[id].starts;
    }

    std::map<std::uint64_t, SoundSource> sources;
    SoundPlan plan;
};

std::vector<int> startedChannels(const SoundPlan::Decisions& d) {
    std::vector<int> out;
    for (const SoundPlan::Start& s : d.starts) out.push_back(s.channel);
    return out;
}

bool nothing(const SoundPlan::Decisions& d) { return d.starts.empty() && d.stops.empty() && d.volumes.empty(); }

TEST_F(SoundPlanTest, FirstSightStartsOnlyWhatIsPlaying) {
    struct Case {
        SoundSource source;
        bool starts;
        float volume;
    };
    const Case cases[] = {
        {sound("jump", true), true, 1.0f},
        {sound("music-background", true, 1, true, 0.5f), true, 0.5f},
        {sound("coin", true, 1, false, 3.0f), true, 1.0f},  // volume kept within 0..1
        {sound("coin", true, 1, false, -1.0f), true, 0.0f},
        {sound("hit", false, 0), false, 0.0f},
        {sound("hit", false, 4), false, 0.0f},  // started and hidden before we saw it
    };
    for (const Case& c : cases) {
        SoundPlan fresh;
        const SoundSource source = c.source;
        const SoundPlan::Decisions d = fresh.update({{7, &source}});
        EXPECT_TRUE(d.stops.empty()) << source.clip;
        ASSERT_EQ(d.starts.size(), c.starts ? 1u : 0u) << source.clip;
        if (!c.starts) continue;
        EXPECT_EQ(d.starts[0].channel, 0);
        EXPECT_EQ(d.starts[0].clip, source.clip);
        EXPECT_EQ(d.starts[0].loop, source.loop);
        EXPECT_FLOAT_EQ(d.starts[0].volume, c.volume) << source.clip;
    }
}

TEST_F(SoundPlanTest, RestartsOnlyWhenStartsChanges) {
    sources[1] = sound("jump", true);
    ASSERT_EQ(frame({1}).starts.size(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(nothing(frame({1}))) << "still the same start, frame " << i;

    ++sources[1].starts;  // shown again while still playing
    const SoundPlan::Decisions again = frame({1});
    EXPECT_EQ(startedChannels(again), std::vector<int>{0});
    EXPECT_TRUE(again.stops.empty());  // starting on its own channel replaces what it played
    EXPECT_TRUE(nothing(frame({1})));
}

TEST_F(SoundPlanTest, StopsOnceWhenPlayingTurnsFalseAndStartsAgainWhenShown) {
    sources[1] = sound("music-background", true, 1, true);
    frame({1});
    sources[1].playing = false;
    EXPECT_EQ(frame({1}).stops, std::vector<int>{0});
    EXPECT_TRUE(nothing(frame({1})));  // already stopped

    show(1);
    EXPECT_EQ(startedChannels(frame({1})), std::vector<int>{0});  // the channel stayed its own
}

TEST_F(SoundPlanTest, ShownAndHiddenWithinOneFrameStartsNothing) {
    sources[1] = sound("jump", false, 0);
    frame({1});
    sources[1].starts = 1;  // playing stays false
    EXPECT_TRUE(nothing(frame({1})));
    EXPECT_TRUE(nothing(frame({1})));
}

TEST_F(SoundPlanTest, EachSoundHasItsOwnChannel) {
    sources[10] = sound("music-background", true, 1, true);
    sources[20] = sound("coin", true);
    sources[30] = sound("hit", false, 0);
    const SoundPlan::Decisions d = frameWithAll();
    EXPECT_EQ(startedChannels(d), (std::vector<int>{0, 1}));
    EXPECT_EQ(plan.channelsNeeded(), 2);  // a sound that never played takes no channel

    show(30);
    EXPECT_EQ(startedChannels(frameWithAll()), std::vector<int>{2});
    EXPECT_EQ(plan.channelOf(10), 0);
    EXPECT_EQ(plan.channelOf(20), 1);
    EXPECT_EQ(plan.channelOf(30), 2);
    EXPECT_EQ(plan.channelsNeeded(), 3);
}

TEST_F(SoundPlanTest, SoundGoneFromTheListStopsAndItsChannelServesTheNextOne) {
    sources[1] = sound("music-background", true, 1, true);
    sources[2] = sound("coin", true);
    frame({1, 2});

    // Object 1 is destroyed and object 3 appears in the same frame: channel 0 is halted
    // (stops come before starts) and handed to the new sound.
    sources[3] = sound("heal", true);
    const SoundPlan::Decisions d = frame({2, 3});
    EXPECT_EQ(d.stops, std::vector<int>{0});
    EXPECT_EQ(startedChannels(d), std::vector<int>{0});
    EXPECT_EQ(plan.channelOf(1), std::nullopt);
    EXPECT_EQ(plan.channelsNeeded(), 2);

    // A sound that is gone while already stopped needs no stop, but still frees its channel.
    sources[2].playing = false;
    frame({2, 3});
    EXPECT_TRUE(nothing(frame({3})));
    sources[4] = sound("star", true);
    EXPECT_EQ(startedChannels(frame({3, 4})), std::vector<int>{1});
    EXPECT_EQ(plan.channelsNeeded(), 2);
}

TEST_F(SoundPlanTest, ComingBackAfterLeavingTheListCountsAsNew) {
    sources[1] = sound("music-gameover", true, 1, true);
    frame({1});
    EXPECT_EQ(frame({}).stops, std::vector<int>{0});
    EXPECT_EQ(startedChannels(frame({1})), std::vector<int>{0});  // same starts, but new to the plan
}

// A menu's tune, marked to continue, goes on through a scene load that brings the same tune;
// any other change of scene starts or stops it as for any sound.
TEST_F(SoundPlanTest, ALoopThatContinuesPlaysOnIntoTheNextScenesOwn) {
    const auto tune = [](float volume = 0.7f) {
        SoundSource s = sound("music-menu", true, 1, true, volume);
        s.continues = true;
        return s;
    };
    sources[1] = tune();
    sources[2] = sound("click", true);
    ASSERT_EQ(startedChannels(frame({1, 2})), (std::vector<int>{0, 1}));

    // The next scene: objects 3 and 4 in place of 1 and 2. The tune's channel passes to 3.
    sources[3] = tune();
    sources[4] = sound("click", false, 0);
    SoundPlan::Decisions d = frame({3, 4});
    EXPECT_EQ(d.stops, std::vector<int>{1});  // the click, not the tune
    EXPECT_TRUE(d.starts.empty());
    EXPECT_TRUE(d.volumes.empty());
    EXPECT_EQ(plan.channelOf(3), 0);
    EXPECT_TRUE(nothing(frame({3, 4})));

    // A scene that plays it louder turns it up; hiding it there stops it.
    sources[5] = tune(1.0f);
    d = frame({5});
    EXPECT_TRUE(d.starts.empty() && d.stops.empty());
    ASSERT_EQ(d.volumes.size(), 1u);
    EXPECT_EQ(d.volumes[0].channel, 0);
    EXPECT_FLOAT_EQ(d.volumes[0].volume, 1.0f);
    sources[5].playing = false;
    EXPECT_EQ(frame({5}).stops, std::vector<int>{0});

    struct Case {
        const char* what;
        SoundSource next;
        bool carriedOn;
    };
    SoundSource other = tune();
    other.clip = "music-background";
    SoundSource plain = tune();
    plain.continues = false;
    SoundSource hidden = tune();
    hidden.playing = false;
    const Case cases[] = {
        {"the same tune", tune(), true},
        {"another tune", other, false},
        {"the same clip, not marked to continue", plain, false},
        {"the same tune, hidden", hidden, false},
    };
    for (const Case& c : cases) {
        SoundPlan fresh;
        SoundSource before = tune();
        fresh.update({{10, &before}});
        const SoundSource next = c.next;
        d = fresh.update({{11, &next}});
        EXPECT_EQ(d.starts.empty(), c.carriedOn || !next.playing) << c.what;
        EXPECT_EQ(d.stops.empty(), c.carriedOn) << c.what;
    }
    // A tune that stopped before the scene changed starts again from its beginning.
    SoundPlan fresh;
    SoundSource before = tune();
    fresh.update({{10, &before}});
    fresh.stopAll();
    const SoundSource next = tune();
    EXPECT_EQ(fresh.update({{11, &next}}).starts.size(), 1u);
}

TEST_F(SoundPlanTest, VolumeFollowsWhileSounding) {
    sources[1] = sound("music-background", true, 1, true, 0.8f);
    frame({1});
    sources[1].volume = 0.4f;
    SoundPlan::Decisions d = frame({1});
    ASSERT_EQ(d.volumes.size(), 1u);
    EXPECT_EQ(d.volumes[0].channel, 0);
    EXPECT_FLOAT_EQ(d.volumes[0].volume, 0.4f);
    EXPECT_TRUE(nothing(frame({1})));

    sources[1].playing = false;
    frame({1});
    sources[1].volume = 0.9f;
    EXPECT_TRUE(nothing(frame({1})));  // a stopped sound has nothing to turn up
    show(1);
    d = frame({1});
    ASSERT_EQ(d.starts.size(), 1u);
    EXPECT_FLOAT_EQ(d.starts[0].volume, 0.9f);
}

TEST_F(SoundPlanTest, StopAllSilencesUntilTheNextStart) {
    sources[1] = sound("music-background", true, 1, true, 0.5f);
    sources[2] = sound("shield", true);
    frameWithAll();
    EXPECT_EQ(plan.sounding().size(), 2u);
    plan.stopAll();
    EXPECT_TRUE(plan.sounding().empty());
    EXPECT_TRUE(nothing(frameWithAll()));

    show(2);
    EXPECT_EQ(startedChannels(frameWithAll()), std::vector<int>{1});
    ASSERT_EQ(plan.sounding().size(), 1u);
    EXPECT_EQ(plan.sounding()[0].channel, 1);
}

TEST_F(SoundPlanTest, DuplicateAndEmptyEntriesAreIgnored) {
    sources[1] = sound("jump", true);
    const SoundPlan::Decisions d = plan.update({{1, &sources[1]}, {1, &sources[1]}, {2, nullptr}});
    EXPECT_EQ(startedChannels(d), std::vector<int>{0});
    EXPECT_EQ(plan.channelOf(2), std::nullopt);
    EXPECT_EQ(plan.channelsNeeded(), 1);
}

// ---- Audio on SDL_mixer, with SDL's dummy driver (no sound card needed) ----

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    static std::vector<std::string> lines(const std::ostringstream& out) {
        std::vector<std::string> result;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    static std::vector<SoundView> views(std::map<std::uint64_t, SoundSource>& sources) {
        std::vector<SoundView> out;
        for (auto& [id, source] : sources) out.push_back({id, &source});
        return out;
    }

    std::ostringstream err;
};

TEST_F(AudioTest, PlaysTheGeneratedSoundsAndStopsThem) {
    Audio audio(wr::testing::kSoundDir, false, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    std::map<std::uint64_t, SoundSource> sources;
    sources[1] = sound("music-background", true, 1, true, 0.7f);
    sources[2] = sound("jump", true);
    sources[3] = sound("coin", true);
    audio.update(views(sources));
    EXPECT_GE(audio.channelsPlaying(), 1);  // the loop at least; the effects may be over already

    for (int frame = 0; frame < 30; ++frame) {
        ++sources[2].starts;
        sources[1].volume = 0.5f + 0.01f * static_cast<float>(frame);
        audio.update(views(sources));
    }
    sources[1].playing = false;
    sources[2].playing = false;
    sources[3].playing = false;
    audio.update(views(sources));
    EXPECT_EQ(audio.channelsPlaying(), 0);
    EXPECT_EQ(err.str(), "");
}

// A cue is heard within 30 ms of its key: the frame that handles the key starts it (see the
// game loop's tests), and what stands between that and the speaker is the key's wait for its
// frame (at most 1/60 s) and about two of the device's buffers.
TEST_F(AudioTest, TheDeviceBufferKeepsACueWithin30MsOfItsKey) {
    EXPECT_LE(1.0 / 60.0 + Audio::latencySeconds(), 0.030);
    Audio audio(wr::testing::kSoundDir, false, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    // The device runs on its own thread: wait for its first buffer.
    for (int waited = 0; audio.bufferFrames() == 0 && waited < 2000; waited += 5) SDL_Delay(5);
    EXPECT_EQ(audio.bufferFrames(), Audio::kBufferFrames);
}

TEST_F(AudioTest, MoreSoundsThanFirstChannelsAllPlay) {
    Audio audio(wr::testing::kSoundDir, false, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    std::map<std::uint64_t, SoundSource> sources;
    for (std::uint64_t id = 1; id <= 40; ++id) sources[id] = sound("music-gameover", true, 1, true, 0.1f);
    audio.update(views(sources));
    EXPECT_EQ(audio.channelsPlaying(), 40);
    audio.update({});
    EXPECT_EQ(audio.channelsPlaying(), 0);
}

TEST_F(AudioTest, MissingClipIsReportedOnceAndOthersStillPlay) {
    Audio audio(wr::testing::kSoundDir, false, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    std::map<std::uint64_t, SoundSource> sources;
    sources[1] = sound("no-such-clip", true, 1, true);
    sources[2] = sound("no-such-clip", true);
    sources[3] = sound("music-highscore", true, 1, true);
    for (int frame = 0; frame < 5; ++frame) {
        ++sources[1].starts;
        ++sources[2].starts;
        audio.update(views(sources));
    }
    const std::vector<std::string> said = lines(err);
    ASSERT_EQ(said.size(), 1u) << err.str();
    EXPECT_NE(said[0].find("no-such-clip"), std::string::npos) << said[0];
    EXPECT_EQ(audio.channelsPlaying(), 1);
}

TEST_F(AudioTest, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        Audio audio(wr::testing::kSoundDir, false, err);
        EXPECT_FALSE(audio.hasDevice());
        std::map<std::uint64_t, SoundSource> sources;
        sources[1] = sound("music-background", true, 1, true);
        sources[2] = sound("no-such-clip", true);
        for (int frame = 0; frame < 3; ++frame) {
            ++sources[2].starts;
            audio.update(views(sources));
        }
        audio.setMuted(true);
        audio.stopAll();
        EXPECT_EQ(audio.channelsPlaying(), 0);
        EXPECT_EQ(audio.mixerVolumeOf(1), -1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(lines(err).size(), 1u) << err.str();
}

TEST_F(AudioTest, MutedRunsSilentlyAndUnmutesAtOnce) {
    Audio audio(wr::testing::kSoundDir, true, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    EXPECT_TRUE(audio.muted());
    std::map<std::uint64_t, SoundSource> sources;
    sources[1] = sound("music-background", true, 1, true, 0.5f);
    audio.update(views(sources));
    EXPECT_EQ(audio.mixerVolumeOf(1), 0);
    EXPECT_EQ(audio.channelsPlaying(), 1);  // runs on silently, so unmuting picks it up

    audio.setMuted(false);
    EXPECT_FALSE(audio.muted());
    EXPECT_EQ(audio.mixerVolumeOf(1), 64);
    sources[1].volume = 0.25f;
    audio.update(views(sources));
    EXPECT_EQ(audio.mixerVolumeOf(1), 32);

    audio.setMuted(true);
    EXPECT_TRUE(audio.muted());
    EXPECT_EQ(audio.mixerVolumeOf(1), 0);
    sources[1].volume = 1.0f;
    sources[2] = sound("jump", true);
    audio.update(views(sources));
    EXPECT_EQ(audio.mixerVolumeOf(1), 0);
    EXPECT_EQ(audio.mixerVolumeOf(2), 0);

    audio.stopAll();
    EXPECT_EQ(audio.channelsPlaying(), 0);
    audio.update(views(sources));
    EXPECT_EQ(audio.channelsPlaying(), 0);  // stopped until started again
    ++sources[1].starts;
    audio.update(views(sources));
    EXPECT_EQ(audio.channelsPlaying(), 1);
    EXPECT_EQ(err.str(), "");
}

TEST_F(AudioTest, ThePlayersVolumesScaleTheMusicAndTheEffectsApart) {
    Audio audio(wr::testing::kSoundDir, false, err);
    ASSERT_TRUE(audio.hasDevice()) << err.str();
    std::map<std::uint64_t, SoundSource> sources;
    sources[1] = sound("music-background", true, 1, true, 1.0f);  // a loop: music
    sources[2] = sound("music-gameover", true, 1, false, 1.0f);   // no loop: an effect
    audio.update(views(sources));
    EXPECT_EQ(audio.mixerVolumeOf(1), 128);

    audio.setVolumes(0, 100);  // at once, for what sounds now
    EXPECT_EQ(audio.mixerVolumeOf(1), 0) << "no music";
    EXPECT_EQ(audio.mixerVolumeOf(2), 128) << "the effects as they were";
    audio.setVolumes(50, 30);
    EXPECT_EQ(audio.mixerVolumeOf(1), 64);
    EXPECT_EQ(audio.mixerVolumeOf(2), 38);
    sources[3] = sound("jump", true, 1, false, 0.5f);
    audio.update(views(sources));
    EXPECT_EQ(audio.mixerVolumeOf(3), 19) << "a new effect starts at the effects' volume";

    audio.setMuted(true);
    EXPECT_EQ(audio.mixerVolumeOf(2), 0);
    audio.setMuted(false);
    EXPECT_EQ(audio.mixerVolumeOf(1), 64) << "mute keeps the volumes";
    audio.setVolumes(250, -5);
    EXPECT_EQ(audio.mixerVolumeOf(1), 128) << "kept within 0..100";
    EXPECT_EQ(audio.mixerVolumeOf(2), 0);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace wr::sdl
