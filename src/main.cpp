// Whisker Run: the game's command line. With `--headless SCRIPT` it runs the scenario driver,
// else it opens the window.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/register_components.hpp"
#include "platform/game_definition.hpp"
#include "platform/headless/driver.hpp"
#include "platform/registry.hpp"
#include "platform/sdl/desktop.hpp"
#include "run/input_rules.hpp"

namespace {

std::filesystem::path fromEnv(const char* name, const char* fallback) {
    if (const char* env = std::getenv(name); env && *env) return env;
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--version") {
            std::cout << "whisker-run " << WR_VERSION << '\n';
            return 0;
        }
    }
    wr::ComponentRegistry registry;
    wr::registerGameComponents(registry);
    const wr::GameDefinition game{registry, wr::gameInputRules()};
    // Game data: $WHISKER_RUN_DATA or the source tree's data folder (--data overrides both).
    const std::filesystem::path data = fromEnv("WHISKER_RUN_DATA", WR_SOURCE_DATA_DIR);
    for (const auto& a : args) {
        if (a == "--headless") return wr::headlessMain(args, game, data, std::cout, std::cerr);
    }
    return wr::sdl::desktopMain(args, game, {data, fromEnv("WHISKER_RUN_SOUNDS", WR_SOUND_DIR)}, std::cout, std::cerr);
}
