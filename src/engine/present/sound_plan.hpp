#pragma once
// Which sound object plays on which channel, and what starts, stops and changes volume each
// frame: the bookkeeping every front end's audio shares, free of any audio library, so it can
// be checked without a device. A front end hands it the scene's sound objects once per frame
// and carries out what it decides.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/sound.hpp"

namespace wr {

class Program;

// A sound object as the front end sees it in one frame. `id` stays the same for the object's
// whole life and is never given to another object while it lives.
struct SoundView {
    std::uint64_t id;
    const SoundSource* source;
};

class SoundPlan {
public:
    struct Start {
        int channel;
        std::string clip;
        bool loop;
        float volume;  // 0..1
    };
    struct Volume {
        int channel;
        float volume;  // 0..1
    };
    // What to do this frame, in this order: halt `stops`, start `starts` from the beginning,
    // then set `volumes` of channels that go on sounding.
    struct Decisions {
        std::vector<int> stops;
        std::vector<Start> starts;
        std::vector<Volume> volumes;
    };

    // Takes every sound object of the scene this frame. A listed sound that is playing starts
    // when it is new or its `starts` differs from last frame's; one that is not playing stops;
    // one no longer listed stops and gives its channel back for the next new sound. Except
    // for a loop that `continues`: when it leaves the list while sounding and, in the same
    // frame, a new one of the same clip that also `continues` comes playing (the next scene's
    // own), the new one takes over its channel and it plays on, at the new one's volume.
    Decisions update(const std::vector<SoundView>& sounds);

    // Forgets what is sounding (the caller halts `sounding()` channels): nothing restarts
    // until its `starts` changes. Channels stay with their sounds.
    void stopAll();

    // Channels 0 .. channelsNeeded() - 1 are the ones handed out so far.
    int channelsNeeded() const { return channelsNeeded_; }
    std::optional<int> channelOf(std::uint64_t id) const;
    // The channels this plan has started and not stopped, with their volumes.
    std::vector<Volume> sounding() const;

private:
    struct Track {
        int channel = -1;  // -1 until first started
        std::uint32_t starts = 0;
        bool sounding = false;
        float volume = 0.0f;
        std::uint64_t seenInFrame = 0;
        std::string carriedClip;  // the clip of a sounding loop that continues, else empty
    };
    int takeChannel();

    std::map<std::uint64_t, Track> tracks_;
    std::set<int> freeChannels_;
    int channelsNeeded_ = 0;
    std::uint64_t frame_ = 0;
};

// Every sound object of the program's scene, in scene order, with its lasting id.
std::vector<SoundView> soundsOf(const Program& program);

}  // namespace wr
