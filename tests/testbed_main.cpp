// The scenario driver with the test components instead of the game's: runs the runtime
// scenarios in tests/scenarios/runtime on the scenes in tests/data.

#include <iostream>
#include <string>
#include <vector>

#include "frontends/headless/driver.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/registry.hpp"
#include "state/save_keys.hpp"
#include "support/test_components.hpp"
#include "support/test_paths.hpp"

int main(int argc, char** argv) {
    wr::ComponentRegistry registry;
    wr::registerTestComponents(registry);
    // The game's save keys, so that its saves are read and checked as the game reads them.
    const wr::GameDefinition game{.components = registry, .saveKeys = wr::keys::all};
    return wr::headlessMain(std::vector<std::string>(argv + 1, argv + argc), game, wr::testing::kTestDataDir, std::cout,
                            std::cerr);
}
