#pragma once
// Sound objects played on SDL_mixer: one mixer channel per sound object, clips loaded once
// from the sounds folder (<clip>.wav). SoundPlan holds the bookkeeping without touching SDL,
// so it can be checked without an audio device; Audio carries out what it decides.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sound.hpp"

namespace wr::sdl {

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
    // one no longer listed stops and gives its channel back for the next new sound.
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
        int channel = -1;            // -1 until first started
        std::uint32_t starts = 0;
        bool sounding = false;
        float volume = 0.0f;
        std::uint64_t seenInFrame = 0;
    };
    int takeChannel();

    std::map<std::uint64_t, Track> tracks_;
    std::set<int> freeChannels_;
    int channelsNeeded_ = 0;
    std::uint64_t frame_ = 0;
};

class Audio {
public:
    // Opens the audio device and finds clips as soundDir/<clip>.wav (loaded once, cached).
    // With `muted` nothing is heard: sounds run on at volume zero, so unmuting picks up the
    // music where it is. Never fails hard: without a device, or for a clip that cannot be
    // loaded, it stays silent for that and says so once (one line per clip) on `err`.
    Audio(std::filesystem::path soundDir, bool muted, std::ostream& err);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Called once per frame with every sound object of the scene (see SoundPlan::update).
    void update(const std::vector<SoundView>& sounds);
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    void stopAll();
    // False when no audio device could be opened.
    bool hasDevice() const { return device_; }
    // How many channels are sounding on the mixer right now (muted ones count).
    int channelsPlaying() const;
    // The mixer volume (0..128) of the channel of sound object `id`; -1 when it has none.
    int mixerVolumeOf(std::uint64_t id) const;

private:
    struct Clips;
    int mixVolume(float volume) const;
    void ensureChannels(int count);

    std::filesystem::path soundDir_;
    std::ostream& err_;
    bool muted_;
    bool device_ = false;
    int channelsAllocated_ = 0;
    SoundPlan plan_;
    std::unique_ptr<Clips> clips_;
};

}  // namespace wr::sdl
