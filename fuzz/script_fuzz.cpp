// Fuzz target: the scenario script reader and the commands it runs.
//
// Any text must split without a crash; the lines it gives are numbered from 1 upwards, in
// order, each with at least one word, and an unquoted word is never empty; a refusal names
// the line. A script that splits is then carried out on the game's own scenes (a program
// made afresh for each input, its store in memory), a few seconds of game time at most: no
// command may crash, hang or leave undefined behaviour behind, and a stop names its line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/register_components.hpp"
#include "scenario/scenario.hpp"
#include "scenario/script.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct GameData {
    wr::ComponentRegistry registry;
    wr::Catalog catalog;
    GameData() {
        wr::registerGameComponents(registry);
        const wr::LoadReport r = wr::loadCatalog(WR_SOURCE_DATA_DIR, registry, catalog);
        if (!r.ok) fail(r.error.c_str());
    }
};

constexpr std::uint64_t kFramesPerInput = 300;  // five seconds of game time at most

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameData game;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<wr::scenario::Line> lines;
    std::string error;
    if (!wr::scenario::splitScript(text, lines, error)) {
        if (error.rfind("line ", 0) != 0) fail("a refusal that does not name its line");
        return 0;
    }
    int previous = 0;
    for (const wr::scenario::Line& line : lines) {
        if (line.number <= previous) fail("line numbers do not rise");
        previous = line.number;
        if (line.words.empty()) fail("an empty line was kept");
        for (const wr::scenario::Word& word : line.words) {
            if (!word.quoted && word.text.empty()) fail("an empty unquoted word");
        }
    }

    wr::Program program(game.catalog, 1);
    std::ostringstream printed;
    wr::scenario::Scenario scenario(program, game.registry, printed);
    scenario.frameBudget = kFramesPerInput;
    program.logSink = [&scenario](std::string_view line) { scenario.lastLog = std::string(line); };
    std::string message;
    const int status = scenario.run(lines, message);
    if (status != 0 && message.rfind("line ", 0) != 0) fail("a stop that does not name its line");
    program.logSink = nullptr;
    return 0;
}
