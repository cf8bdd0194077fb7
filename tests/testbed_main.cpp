// The scenario driver with the test components instead of the game's: runs the runtime
// scenarios in tests/scenarios/runtime on the scenes in tests/data.

#include <iostream>
#include <string>
#include <vector>

#include "frontends/headless/driver.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/registry.hpp"
#include "support/test_components.hpp"
#include "support/test_paths.hpp"

int main(int argc, char** argv) {
    wr::ComponentRegistry registry;
    wr::registerTestComponents(registry);
    const wr::GameDefinition game{registry, {}};
    return wr::headlessMain(std::vector<std::string>(argv + 1, argv + argc), game, wr::testing::kTestDataDir, std::cout,
                            std::cerr);
}
