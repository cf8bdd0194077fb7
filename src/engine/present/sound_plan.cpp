/*
 * Compares the sounds listed this frame with the tracks remembered by id, and turns the
 * differences into stops, starts and volume changes. update() works in passes whose order matters:
 * mark what is listed, sweep out what is gone, hand continuing loops over, and only then decide
 * for each listed sound. The frame number stamped on a track is what tells the sweep which ones
 * are gone. Channels freed by the earlier passes are thus available to the last one.
 */
#include "engine/present/sound_plan.hpp"

#include <algorithm>

#include "engine/runtime/program.hpp"

namespace wr {


int SoundPlan::takeChannel() {
    // The lowest free channel goes first, so with 1 and 3 free the answer is 1. A new number is
    // made only when none is free, which keeps the count at the most channels held at one time.
    if (!freeChannels_.empty()) {
        const int channel = *freeChannels_.begin();
        freeChannels_.erase(freeChannels_.begin());
        return channel;
    }
    return channelsNeeded_++;
}

SoundPlan::Decisions SoundPlan::update(const std::vector<SoundView>& sounds) {
    // Raised before use, so a new track, stamped 0, cannot pass for one already seen.
    ++frame_;
    struct Listed {
        std::map<std::uint64_t, Track>::iterator track;
        const SoundSource* source;
        bool isNew;
    };
    // Map iterators stay valid here: the sweep erases only tracks not seen this frame, and these
    // were all seen.
    std::vector<Listed> listed;
    listed.reserve(sounds.size());
    for (const SoundView& view : sounds) {
        if (view.source == nullptr) continue;
        const auto [it, isNew] = tracks_.try_emplace(view.id);
        if (it->second.seenInFrame == frame_) continue;  // listed twice: the first one counts
        it->second.seenInFrame = frame_;
        listed.push_back({it, view.source, isNew});
    }

    Decisions out;
    // Sounds gone from the list first, so their channels can serve new sounds this same frame;
    // loops that continue wait to see whether a new sound takes them over.
    std::vector<Track> carried;
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seenInFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.sounding && !it->second.carriedClip.empty()) {
            carried.push_back(it->second);
        } else {
            if (it->second.sounding) out.stops.push_back(it->second.channel);
            // A sound that never started still has channel -1 and has nothing to give back.
            if (it->second.channel >= 0) freeChannels_.insert(it->second.channel);
        }
        it = tracks_.erase(it);
    }
    for (const Listed& entry : listed) {
        const SoundSource& source = *entry.source;
        if (!entry.isNew || !source.playing || !source.loop || !source.continues) continue;
        const auto old = std::find_if(carried.begin(), carried.end(),
                                      [&source](const Track& t) { return t.carriedClip == source.clip; });
        if (old == carried.end()) continue;
        Track& track = entry.track->second;
        track.channel = old->channel;
        track.sounding = true;
        // The old volume is kept so that the last pass notices the difference: going from 0.8 to
        // 0.5 yields one volume change.
        track.volume = old->volume;
        track.carriedClip = source.clip;
        track.starts = source.starts;
        // Removed once taken, so two new sounds of the same clip cannot share a channel.
        carried.erase(old);
    }
    for (const Track& left : carried) {
        out.stops.push_back(left.channel);
        freeChannels_.insert(left.channel);
    }

    for (const Listed& entry : listed) {
        Track& track = entry.track->second;
        const SoundSource& source = *entry.source;
        const float volume = std::clamp(source.volume, 0.0f, 1.0f);
        // A new track begins silent, so new and sounding together can only come from the handover
        // above; starting it would cut the loop.
        const bool takenOver = entry.isNew && track.sounding;
        if (source.playing && !takenOver && (entry.isNew || source.starts != track.starts)) {
            if (track.channel < 0) track.channel = takeChannel();
            out.starts.push_back({track.channel, source.clip, source.loop, volume});
            track.sounding = true;
            track.volume = volume;
            track.carriedClip = source.loop && source.continues ? source.clip : std::string();
        } else if (!source.playing) {
            if (track.sounding) out.stops.push_back(track.channel);
            track.sounding = false;
        } else if (track.sounding && volume != track.volume) {
            out.volumes.push_back({track.channel, volume});
            track.volume = volume;
        }
        // Recorded for silent sounds too, so a later start depends on a change since the last
        // frame, not since the last start.
        track.starts = source.starts;
    }
    return out;
}

void SoundPlan::stopAll() {
    for (auto& [id, track] : tracks_) track.sounding = false;
}

std::optional<int> SoundPlan::channelOf(std::uint64_t id) const {
    const auto it = tracks_.find(id);
    // A stopped sound still has an answer, as its track keeps the channel until its id leaves the
    // list.
    if (it == tracks_.end() || it->second.channel < 0) return std::nullopt;
    return it->second.channel;
}

std::vector<SoundPlan::Volume> SoundPlan::sounding() const {
    std::vector<Volume> out;
    for (const auto& [id, track] : tracks_) {
        if (track.sounding) out.push_back({track.channel, track.volume});
    }
    return out;
}

std::vector<SoundView> soundsOf(const Program& program) {
    std::vector<SoundView> out;
    for (const Object& o : program.objects()) {
        // The generation fills the upper 32 bits and the index the lower: generation 2, index 5
        // gives 8589934597. An index used again under another generation thus gets a new id.
        if (const SoundSource* s = o.sound()) out.push_back({(std::uint64_t{o.generation()} << 32u) | o.index(), s});
    }
    return out;
}

}  // namespace wr
