// wr-synth OUTDIR: writes the game's sounds as OUTDIR/<name>.wav (16-bit mono PCM, 44100 Hz).
// The output depends on nothing but this program, so every run writes the same bytes.

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "sounds.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wr-synth OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "wr-synth: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    try {
        for (const wrsynth::Sound& sound : wrsynth::renderSounds()) {
            const std::filesystem::path file = dir / (sound.name + ".wav");
            if (!wrsynth::writeWav(file, sound.samples, wrsynth::kSampleRate)) {
                std::cerr << "wr-synth: cannot write " << file.string() << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "wr-synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
