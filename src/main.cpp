// Whisker Run: the game's command line. `--headless SCRIPT` runs the scenario driver; the
// window front end joins here when it is built.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/register_components.hpp"
#include "platform/headless/driver.hpp"
#include "platform/registry.hpp"

namespace {

std::filesystem::path defaultDataDir() {
    if (const char* env = std::getenv("WHISKER_RUN_DATA"); env && *env) return env;
    return WR_SOURCE_DATA_DIR;
}

void usage(std::ostream& out) {
    out << "Whisker Run " << WR_VERSION << "\n"
        << "usage:\n"
        << "  whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]\n"
        << "      run a scenario script with no window at 60 frames per second\n"
        << "  whisker-run --help | --version\n"
        << "Saves go to $XDG_DATA_HOME/whisker-run (else ~/.local/share/whisker-run) unless --save-dir is given.\n"
        << "Game data is read from $WHISKER_RUN_DATA, else " << WR_SOURCE_DATA_DIR << ".\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "whisker-run " << WR_VERSION << '\n';
            return 0;
        }
    }
    wr::ComponentRegistry registry;
    wr::registerGameComponents(registry);
    for (const auto& a : args) {
        if (a == "--headless") return wr::headlessMain(args, registry, defaultDataDir(), std::cout, std::cerr);
    }
    // The window front end is not part of this build yet.
    usage(std::cout);
    return args.empty() ? 0 : 2;
}
