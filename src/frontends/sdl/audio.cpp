/*
 * Carries a sound plan's decisions out on SDL_mixer channels, loading each clip from disk at its
 * first start and keeping the outcome, good or bad. Decisions reach play() directly or through
 * update(), which asks the plan first; stops go before starts, and volume changes last. Mute and
 * the player's percentages meet in mixVolume(), which every volume set for a single channel passes
 * through. Only AfterMix runs on SDL's audio thread, handing back one atomic count.
 */
#include "frontends/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace wr::sdl {


struct Audio::Clips {
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null: could not be loaded (said once)
        bool playFailed = false;     // a failed play was said once
    };
    std::unordered_map<std::string, Clip> byName;

    ~Clips() {
        for (auto& [name, clip] : byName) {
            if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
        }
    }
};

namespace {
constexpr int kFirstChannels = 16;

}  // namespace

// What runs after SDL_mixer has mixed a buffer, on SDL's audio thread: the limiter holds the
// mix under its ceiling (the device is opened with 16-bit samples), and the buffer's length
// is noted.
struct Audio::AfterMix {
    AfterMix(int rate, int channelCount) : limiter(rate, channelCount), channels(std::max(channelCount, 1)) {}
    PeakLimiter limiter;
    int channels;
    std::atomic<int> frames{0};

    // The length is in bytes for the whole buffer: 1024 bytes are 512 samples, or 256 stereo
    // frames. The count guards no other data, so relaxed order is enough.
    static void run(void* self, Uint8* stream, int bytes) {
        auto& after = *static_cast<AfterMix*>(self);
        const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        after.limiter.process(reinterpret_cast<std::int16_t*>(stream), samples);
        after.frames.store(static_cast<int>(samples) / after.channels, std::memory_order_relaxed);
    }
};

Audio::Audio(std::filesystem::path soundDir, bool muted, std::ostream& err)
    : Audio(std::move(soundDir), std::make_unique<SoundPlan>(), nullptr, muted, err) {}

Audio::Audio(std::filesystem::path soundDir, SoundPlan& plan, bool muted, std::ostream& err)
    : Audio(std::move(soundDir), nullptr, &plan, muted, err) {}

// Takes exactly one of ownPlan and plan. The reference binds to the member ownPlan_, since the
// parameter has been moved from by then; this needs ownPlan_ declared before plan_.
Audio::Audio(std::filesystem::path soundDir, std::unique_ptr<SoundPlan> ownPlan, SoundPlan* plan, bool muted,
             std::ostream& err)
    : soundDir_(std::move(soundDir)),
      err_(err),
      muted_(muted),
      ownPlan_(std::move(ownPlan)),
      plan_(plan ? *plan : *ownPlan_),
      clips_(std::make_unique<Clips>()) {
    plan_ = SoundPlan{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err_ << "audio: no sound (cannot start SDL audio: " << SDL_GetError() << ")\n";
        return;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        err_ << "audio: no sound (cannot open an audio device: " << Mix_GetError() << ")\n";
        // The destructor does nothing while device_ is false, so the subsystem started above has
        // to be stopped here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_ = true;
    channelsAllocated_ = Mix_AllocateChannels(kFirstChannels);
    int rate = kSampleRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may have opened with other values than those asked for. The limiter reads the
    // stream as 16-bit samples, so it is attached for that format only.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_S16SYS) {
        afterMix_ = std::make_unique<AfterMix>(rate, channels);
        Mix_SetPostMix(AfterMix::run, afterMix_.get());
    }
}

Audio::~Audio() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    // afterMix_ is destroyed after this body, so the audio thread must lose its pointer first.
    Mix_SetPostMix(nullptr, nullptr);
    clips_.reset();  // chunks are freed while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A volume of 0.5 at 50 percent gives 0.5 * 50 / 100 * 128 = 32. A channel that has not started
// anything yet counts as an effect.
int Audio::mixVolume(int channel, float volume) const {
    if (muted_) return 0;
    const auto at = static_cast<std::size_t>(channel);
    const bool music = channel >= 0 && at < music_.size() && music_[at];
    const double percent = music ? musicPercent_ : effectsPercent_;
    return static_cast<int>(std::lround(static_cast<double>(volume) * percent / 100.0 * MIX_MAX_VOLUME));
}

void Audio::setVolumes(int music, int effects) {
    music = std::clamp(music, 0, 100);
    effects = std::clamp(effects, 0, 100);
    if (music == musicPercent_ && effects == effectsPercent_) return;
    musicPercent_ = music;
    effectsPercent_ = effects;
    if (!device_ || muted_) return;
    for (const SoundPlan::Volume& sound : plan_.sounding())
        Mix_Volume(sound.channel, mixVolume(sound.channel, sound.volume));
}

// Grows at least twofold, so that a rising count seldom reallocates: from 16 channels, a need for
// 17 asks for 32 and a need for 40 asks for 40.
void Audio::ensureChannels(int count) {
    if (count <= channelsAllocated_) return;
    channelsAllocated_ = Mix_AllocateChannels(std::max(count, channelsAllocated_ * 2));
}

void Audio::update(const std::vector<SoundView>& sounds) { play(plan_.update(sounds)); }

void Audio::play(const SoundPlan::Decisions& decisions) {
    if (!device_) return;
    ensureChannels(plan_.channelsNeeded());

    // Stops come first, or a channel freed and taken again in the same decisions would lose its
    // new sound.
    for (int channel : decisions.stops) Mix_HaltChannel(channel);
    for (const SoundPlan::Start& start : decisions.starts) {
        // A clip that fails keeps its entry with a null chunk, so later starts neither search the
        // disk nor report it again.
        auto [it, added] = clips_->byName.try_emplace(start.clip);
        Clips::Clip& clip = it->second;
        if (added) {
            const std::filesystem::path file = soundDir_ / (start.clip + ".wav");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) {
                err_ << "audio: no sound '" << start.clip << "' (no file " << file.string() << ")\n";
            } else if ((clip.chunk = Mix_LoadWAV(file.string().c_str())) == nullptr) {
                err_ << "audio: no sound '" << start.clip << "' (cannot load " << file.string() << ": "
                     << Mix_GetError() << ")\n";
            }
        }
        if (clip.chunk == nullptr) {
            Mix_HaltChannel(start.channel);  // whatever this object played before is over
            continue;
        }
        const auto at = static_cast<std::size_t>(start.channel);
        if (at >= music_.size()) music_.resize(at + 1, false);
        // Set before the volume, because mixVolume() reads it to choose between the music and
        // effects percentages.
        music_[at] = start.loop;
        Mix_Volume(start.channel, mixVolume(start.channel, start.volume));
        if (Mix_PlayChannel(start.channel, clip.chunk, start.loop ? -1 : 0) < 0 && !clip.playFailed) {
            clip.playFailed = true;
            err_ << "audio: cannot play '" << start.clip << "': " << Mix_GetError() << "\n";
        }
    }
    for (const SoundPlan::Volume& change : decisions.volumes) {
        Mix_Volume(change.channel, mixVolume(change.channel, change.volume));
    }
}

void Audio::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (!device_) return;
    if (muted_) {
        Mix_Volume(-1, 0);
        return;
    }
    // Muting set every channel to zero, so the levels are worked out again from the volumes the
    // plan holds.
    for (const SoundPlan::Volume& sound : plan_.sounding())
        Mix_Volume(sound.channel, mixVolume(sound.channel, sound.volume));
}

int Audio::bufferFrames() const { return afterMix_ ? afterMix_->frames.load(std::memory_order_relaxed) : 0; }

int Audio::channelsPlaying() const { return device_ ? Mix_Playing(-1) : 0; }

int Audio::mixerVolumeOf(std::uint64_t id) const {
    const std::optional<int> channel = plan_.channelOf(id);
    if (!device_ || !channel) return -1;
    // Passing -1 reads the volume without changing it.
    return Mix_Volume(*channel, -1);
}

void Audio::stopAll() {
    plan_.stopAll();
    if (device_) Mix_HaltChannel(-1);
}

}  // namespace wr::sdl
