#pragma once
// Sound objects played on SDL_mixer: one mixer channel per sound object, clips loaded once
// from the sounds folder (<clip>.wav). A looped sound is music, any other an effect: each has
// the player's volume of its kind on top of its own, and the peak limiter runs last, on the
// whole mix. Audio carries out what the SoundPlan decides: its own
// plan, fed by update(), or the game loop's, whose decisions come through play().

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/present/peak_limiter.hpp"
#include "engine/present/sound_plan.hpp"

namespace wr::sdl {

class Audio {
public:
    // The device's rate and the frames of its buffer. A sound started now is heard once the
    // mixer has filled the buffer being made and the device has played what it holds: about
    // two buffers, 256 frames each, 12 ms at 44100 Hz. With a frame's wait for the key
    // (1/60 s at most) a cue is heard well within 30 ms of its key.
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 256;
    static constexpr double latencySeconds() { return 2.0 * kBufferFrames / kSampleRate; }

    // Opens the audio device and finds clips as soundDir/<clip>.wav (loaded once, cached).
    // With `muted` nothing is heard: sounds run on at volume zero, so unmuting picks up the
    // music where it is. Never fails hard: without a device, or for a clip that cannot be
    // loaded, it stays silent for that and says so once (one line per clip) on `err`.
    Audio(std::filesystem::path soundDir, bool muted, std::ostream& err);
    // The same, playing what `plan` decides (it must outlive the audio). Nothing sounds on a
    // device just opened, so the plan starts afresh: what sounds now starts from its beginning
    // at the next decisions.
    Audio(std::filesystem::path soundDir, SoundPlan& plan, bool muted, std::ostream& err);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Called once per frame with every sound object of the scene (see SoundPlan::update).
    void update(const std::vector<SoundView>& sounds);
    // Carries out what the plan decided this frame.
    void play(const SoundPlan::Decisions& decisions);
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // The player's volumes in percent (0..100, kept within): `music` for the looped tunes,
    // `effects` for every other sound. They scale each channel's own volume, at once for what
    // sounds now; muting leaves them as they are.
    void setVolumes(int music, int effects);
    void stopAll();
    // False when no audio device could be opened.
    bool hasDevice() const { return device_; }
    // How many channels are sounding on the mixer right now (muted ones count).
    int channelsPlaying() const;
    // The mixer volume (0..128) of the channel of sound object `id`; -1 when it has none.
    int mixerVolumeOf(std::uint64_t id) const;
    // The frames the device asked the mixer for in its last buffer, as the device really
    // works (it may not give what was asked for); 0 until it first asked.
    int bufferFrames() const;

private:
    struct Clips;
    Audio(std::filesystem::path soundDir, std::unique_ptr<SoundPlan> ownPlan, SoundPlan* plan, bool muted,
          std::ostream& err);
    int mixVolume(int channel, float volume) const;
    void ensureChannels(int count);

    std::filesystem::path soundDir_;
    std::ostream& err_;
    bool muted_;
    int musicPercent_ = 100;
    int effectsPercent_ = 100;
    std::vector<bool> music_;  // by channel: whether its last start was a loop (a tune)
    bool device_ = false;
    int channelsAllocated_ = 0;
    struct AfterMix;
    std::unique_ptr<AfterMix> afterMix_;  // the limiter after the mixer, on SDL's audio thread
    std::unique_ptr<SoundPlan> ownPlan_;
    SoundPlan& plan_;
    std::unique_ptr<Clips> clips_;
};

}  // namespace wr::sdl
