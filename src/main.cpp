// Whisker Run: the game's command line (engine/session/command_line.hpp). With `--headless
// SCRIPT` it runs the scenario driver, else it opens the window.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/session/command_line.hpp"
#include "engine/session/game_folders.hpp"
#include "frontends/headless/driver.hpp"
#include "engine/runtime/registry.hpp"
#include "frontends/sdl/desktop.hpp"

namespace {

std::filesystem::path fromEnv(const char* name, const std::filesystem::path& fallback) {
    if (const char* env = std::getenv(name); env && *env) return env;
    return fallback;
}

// The folder of the running executable (through symbolic links), or empty when unknown.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && std::string_view(argv0).find('/') != std::string_view::npos) {
        exe = std::filesystem::weakly_canonical(argv0, ec);
    }
    return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    wr::CommandLine line;
    if (!wr::parseCommandLine(args, line, std::cerr)) return 2;
    if (line.help) {
        wr::printUsage(std::cout);
        return 0;
    }
    if (line.version) {
        std::cout << "whisker-run " << WR_VERSION << '\n';
        return 0;
    }
    wr::ComponentRegistry registry;
    wr::registerGameComponents(registry);
    const wr::GameDefinition game = wr::gameDefinition(registry);
    // Game data and sounds: installed beside the executable (../share/whisker-run), else the
    // source tree's data and the build's sounds; $WHISKER_RUN_DATA and $WHISKER_RUN_SOUNDS
    // override them, and --data overrides the data again.
    const wr::GameFolders found = wr::locateGameFolders(executableDir(argc > 0 ? argv[0] : nullptr), WR_INSTALLED_DATA,
                                                        {WR_SOURCE_DATA_DIR, WR_SOUND_DIR});
    const std::filesystem::path data = fromEnv("WHISKER_RUN_DATA", found.data);
    if (line.mode != wr::CommandLine::Mode::Window) {
        return wr::runHeadless(wr::headlessOptions(line, data), game, std::cout, std::cerr);
    }
    return wr::sdl::desktopMain(line, game, {data, fromEnv("WHISKER_RUN_SOUNDS", found.sounds)}, std::cout, std::cerr);
}
