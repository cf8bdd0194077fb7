#pragma once
// 16-bit mono PCM WAV encoding of a float signal in [-1, 1].

#include <cstdint>
#include <filesystem>
#include <vector>

namespace wrsynth {

// The whole file: RIFF header, "fmt " chunk and "data" chunk, little-endian.
// Samples are rounded to the nearest step and clamped to the 16-bit range.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, std::uint32_t sampleRate);

// Writes encodeWav() to `path`; false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const std::vector<float>& samples, std::uint32_t sampleRate);

}  // namespace wrsynth
