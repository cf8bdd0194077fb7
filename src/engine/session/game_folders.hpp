#pragma once
// Where the game finds its data (scenes, templates, art) and its generated sounds. An
// installed game keeps them in one shared folder at a fixed place relative to its executable
// (bin/whisker-run and share/whisker-run/); run from the build tree, it uses the source
// tree's data and the build's sounds.

#include <filesystem>

namespace wr {

struct GameFolders {
    std::filesystem::path data;    // scenes/, templates/ and art/
    std::filesystem::path sounds;  // the synthesised .wav files
};

// The installed folders when `executableDir / installedData` holds a scenes folder (data in
// it, sounds in its sounds/ folder), else `buildTree`.
GameFolders locateGameFolders(const std::filesystem::path& executableDir, const std::filesystem::path& installedData,
                              const GameFolders& buildTree);

}  // namespace wr
