/*
 * Picks the installed folders or the build tree's by probing for a scenes folder, a failed probe
 * counting as absent.
 */
#include "engine/session/game_folders.hpp"

#include <system_error>

namespace wr {

GameFolders locateGameFolders(const std::filesystem::path& executableDir, const std::filesystem::path& installedData,
                              const GameFolders& buildTree) {
    if (executableDir.empty()) return buildTree;
    // Folds steps such as bin/../share into share by text alone.
    const std::filesystem::path shared = (executableDir / installedData).lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_directory(shared / "scenes", ec)) return buildTree;
    return {shared, shared / "sounds"};
}

}  // namespace wr
