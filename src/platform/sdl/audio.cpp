/*
 * Turns each frame's list of sound objects into SDL_mixer calls in two steps. SoundPlan compares
 * the list with the tracks it kept from the frame before and answers with stops, starts and volume
 * changes; Audio::update then carries these out in that order, loading a clip the first time it is
 * started. The plan advances even when there is no device, so its channel numbers and volumes can
 * be asked for at any time. Muting touches only the mixer's volumes, never the plan.
 */
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace wr::sdl {

// ---- SoundPlan ----

int SoundPlan::takeChannel() {
    // The set is sorted, so the lowest free number goes first: with 0, 1 and 2 handed out and 1
    // given back, the next sound gets 1, and the one after it gets 3.
    if (!freeChannels_.empty()) {
        const int channel = *freeChannels_.begin();
        freeChannels_.erase(freeChannels_.begin());
        return channel;
    }
    return channelsNeeded_++;
}

SoundPlan::Decisions SoundPlan::update(const std::vector<SoundView>& sounds) {
    // Counted up before use, so the first frame is 1 and a fresh track, whose seenInFrame is 0,
    // cannot pass for one already listed.
    ++frame_;
    struct Listed {
        // Map iterators survive insertions and the erasing of other entries. The sweep below
        // erases only tracks not seen this frame, so the ones kept here stay valid.
        std::map<std::uint64_t, Track>::iterator track;
        const SoundSource* source;
        bool isNew;
    };
    std::vector<Listed> listed;
    listed.reserve(sounds.size());
    for (const SoundView& view : sounds) {
        // A view without a source counts as not listed, so its track is dropped in the sweep
        // below.
        if (view.source == nullptr) continue;
        const auto [it, isNew] = tracks_.try_emplace(view.id);
        if (it->second.seenInFrame == frame_) continue;  // listed twice: the first one counts
        it->second.seenInFrame = frame_;
        listed.push_back({it, view.source, isNew});
    }

    Decisions out;
    // Sounds gone from the list first, so their channels can serve new sounds this same frame.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seenInFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.sounding) out.stops.push_back(it->second.channel);
        if (it->second.channel >= 0) freeChannels_.insert(it->second.channel);
        it = tracks_.erase(it);
    }

    for (const Listed& entry : listed) {
        Track& track = entry.track->second;
        const SoundSource& source = *entry.source;
        const float volume = std::clamp(source.volume, 0.0f, 1.0f);
        // A new sound has to be asked about separately: its track begins with starts at 0, which
        // may equal the source's count. Going from 3 to 4 while playing restarts the clip on the
        // same channel, and so does 3 to 5, once.
        if (source.playing && (entry.isNew || source.starts != track.starts)) {
            if (track.channel < 0) track.channel = takeChannel();
            out.starts.push_back({track.channel, source.clip, source.loop, volume});
            track.sounding = true;
            track.volume = volume;
        } else if (!source.playing) {
            if (track.sounding) out.stops.push_back(track.channel);
            track.sounding = false;
        } else if (track.sounding && volume != track.volume) {
            out.volumes.push_back({track.channel, volume});
            track.volume = volume;
        }
        // Recorded in every case, so a count that changes while the sound is not playing is used
        // up and does not start it later.
        track.starts = source.starts;
    }
    return out;
}

void SoundPlan::stopAll() {
    for (auto& [id, track] : tracks_) track.sounding = false;
}

std::optional<int> SoundPlan::channelOf(std::uint64_t id) const {
    const auto it = tracks_.find(id);
    if (it == tracks_.end() || it->second.channel < 0) return std::nullopt;
    return it->second.channel;
}

// The mixer reports nothing back, so a clip that has run to its end without looping is still
// listed here until its object stops or goes.
std::vector<SoundPlan::Volume> SoundPlan::sounding() const {
    std::vector<Volume> out;
    for (const auto& [id, track] : tracks_) {
        if (track.sounding) out.push_back({track.channel, track.volume});
    }
    return out;
}

// ---- Audio ----

struct Audio::Clips {
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null: could not be loaded (said once)
        bool playFailed = false;     // a failed play was said once
    };
    std::unordered_map<std::string, Clip> byName;

    // Needs the mixer open if anything was loaded. Without a device the map stays empty, because
    // Audio::update returns before it loads clips.
    ~Clips() {
        for (auto& [name, clip] : byName) {
            if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
        }
    }
};

namespace {
constexpr int kFirstChannels = 16;
}

Audio::Audio(std::filesystem::path soundDir, bool muted, std::ostream& err)
    : soundDir_(std::move(soundDir)), err_(err), muted_(muted), clips_(std::make_unique<Clips>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err_ << "audio: no sound (cannot start SDL audio: " << SDL_GetError() << ")\n";
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        err_ << "audio: no sound (cannot open an audio device: " << Mix_GetError() << ")\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Set only once both steps have worked, so the destructor undoes exactly what was opened.
    device_ = true;
    channelsAllocated_ = Mix_AllocateChannels(kFirstChannels);
}

Audio::~Audio() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    clips_.reset();  // chunks are freed while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Audio::mixVolume(float volume) const {
    if (muted_) return 0;
    // A volume of 0.5 becomes 64 of 128, and 0.3 becomes 38.
    return static_cast<int>(std::lround(static_cast<double>(volume) * MIX_MAX_VOLUME));
}

void Audio::ensureChannels(int count) {
    if (count <= channelsAllocated_) return;
    // At least doubles, so growing is rare: with 16 channels, a need for 17 gives 32 and a need
    // for 40 gives 40.
    channelsAllocated_ = Mix_AllocateChannels(std::max(count, channelsAllocated_ * 2));
}

void Audio::update(const std::vector<SoundView>& sounds) {
    const SoundPlan::Decisions decisions = plan_.update(sounds);
    if (!device_) return;
    ensureChannels(plan_.channelsNeeded());

    for (int channel : decisions.stops) Mix_HaltChannel(channel);
    for (const SoundPlan::Start& start : decisions.starts) {
        // The entry stays even when loading fails, and its null chunk keeps later starts from
        // trying the file or writing the message again.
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
        // Set before playing, because the channel may still have the volume of the sound that used
        // it before.
        Mix_Volume(start.channel, mixVolume(start.volume));
        if (Mix_PlayChannel(start.channel, clip.chunk, start.loop ? -1 : 0) < 0 && !clip.playFailed) {
            clip.playFailed = true;
            err_ << "audio: cannot play '" << start.clip << "': " << Mix_GetError() << "\n";
        }
    }
    for (const SoundPlan::Volume& change : decisions.volumes) Mix_Volume(change.channel, mixVolume(change.volume));
}

void Audio::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (!device_) return;
    if (muted_) {
        Mix_Volume(-1, 0);
        return;
    }
    // Volume changes made while muted were recorded by the plan, so each channel comes back at its
    // current volume, not at the one it had when muted.
    for (const SoundPlan::Volume& sound : plan_.sounding()) Mix_Volume(sound.channel, mixVolume(sound.volume));
}

int Audio::channelsPlaying() const {
    return device_ ? Mix_Playing(-1) : 0;
}

int Audio::mixerVolumeOf(std::uint64_t id) const {
    const std::optional<int> channel = plan_.channelOf(id);
    if (!device_ || !channel) return -1;
    // A volume of -1 asks SDL_mixer for the current value without changing it.
    return Mix_Volume(*channel, -1);
}

void Audio::stopAll() {
    plan_.stopAll();
    if (device_) Mix_HaltChannel(-1);
}

}  // namespace wr::sdl
