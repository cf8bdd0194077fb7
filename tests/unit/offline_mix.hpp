#pragma once
// The desktop's mixer, worked out offline: the sounds the synthesiser wrote (16-bit mono WAV
// files) played on channels as a SoundPlan decides, summed as SDL_mixer sums them (each
// sample scaled by the channel's volume out of 128, added with saturation to 16 bits), one
// 1/60 s frame of 735 samples at a time. The desktop opens its device at 44100 Hz, the
// synthesiser's rate, so nothing is resampled on the way.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/present/sound_plan.hpp"

namespace wr::testing {

// The samples of a 16-bit mono PCM WAV file; empty when it is none.
inline std::vector<std::int16_t> readMonoWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
        return v;
    };
    std::vector<std::int16_t> samples;
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF") return samples;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = u32(at + 4);
        if (id == "data") {
            const std::size_t count = std::min(size, bytes.size() - at - 8) / 2;
            samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const auto lo = static_cast<std::uint8_t>(bytes[at + 8 + 2 * i]);
                const auto hi = static_cast<std::uint8_t>(bytes[at + 9 + 2 * i]);
                samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
            }
            return samples;
        }
        at += 8 + size + (size & 1u);
    }
    return samples;
}

class OfflineMix {
public:
    static constexpr std::size_t kSamplesPerFrame = 735;  // 44100 / 60

    explicit OfflineMix(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}

    // Carries out one frame's decisions, then mixes the frame's samples onto `out`.
    void frame(const SoundPlan::Decisions& d, bool muted = false) {
        for (int channel : d.stops) channels_.erase(channel);
        for (const SoundPlan::Start& s : d.starts) {
            const std::vector<std::int16_t>& clip = clip_(s.clip);
            if (clip.empty()) {
                missing.push_back(s.clip);
                channels_.erase(s.channel);
                continue;
            }
            channels_[s.channel] = {&clip, 0, s.loop, volumeOf(s.volume, muted), s.clip};
        }
        for (const SoundPlan::Volume& v : d.volumes) {
            const auto it = channels_.find(v.channel);
            if (it != channels_.end()) it->second.volume = volumeOf(v.volume, muted);
        }
        for (std::size_t i = 0; i < kSamplesPerFrame; ++i) {
            int mixed = 0;
            double exact = 0.0;
            for (auto it = channels_.begin(); it != channels_.end();) {
                Channel& c = it->second;
                if (c.at >= c.clip->size()) {
                    if (!c.loop) {
                        it = channels_.erase(it);
                        continue;
                    }
                    c.at = 0;
                }
                const int scaled = (*c.clip)[c.at++] * c.volume / 128;  // SDL's ADJUST_VOLUME
                mixed = std::clamp(mixed + scaled, -32768, 32767);
                exact += scaled;
                ++it;
            }
            out.push_back(static_cast<std::int16_t>(mixed));
            unclampedPeak = std::max(unclampedPeak, std::abs(exact));
        }
    }

    // The channels sounding now, by clip, for a message.
    std::string sounding() const {
        std::string s;
        for (const auto& [channel, c] : channels_) s += (s.empty() ? "" : ", ") + c.name;
        return s;
    }

    std::vector<std::int16_t> out;  // the mix, mono (the desktop plays the same on both sides)
    double unclampedPeak = 0.0;     // of the plain sum, before saturation, in 16-bit steps
    std::vector<std::string> missing;

private:
    struct Channel {
        const std::vector<std::int16_t>* clip = nullptr;
        std::size_t at = 0;
        bool loop = false;
        int volume = 128;
        std::string name;
    };
    static int volumeOf(float v, bool muted) {
        return muted ? 0 : static_cast<int>(std::lround(static_cast<double>(v) * 128.0));
    }
    const std::vector<std::int16_t>& clip_(const std::string& name) {
        auto [it, added] = clips_.try_emplace(name);
        if (added) it->second = readMonoWav(soundDir_ / (name + ".wav"));
        return it->second;
    }

    std::filesystem::path soundDir_;
    std::map<std::string, std::vector<std::int16_t>> clips_;
    std::map<int, Channel> channels_;
};

}  // namespace wr::testing
