/*
 * Gathers the registry, input rules, save keys, first scene and closing text into the one
 * GameDefinition that the engine runs from.
 */
#include "game/game_definition.hpp"

#include <string>

#include "engine/runtime/program.hpp"
#include "engine/base/number_text.hpp"
#include "run/input_rules.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {

// Reads the shared fields of the program passed in; a score of 120 with 3 hearts gives "score 120"
// and "hearts 3", each ending its line.
std::string describeEnd(const Program& program) {
    const SharedFields& fields = shared(program);
    return "score " + shortestText(fields.score.scoreCount, FloatLayout::Plain) + "\nhearts " +
           std::to_string(fields.nyawa.health) + '\n';
}

}  // namespace

GameDefinition gameDefinition(const ComponentRegistry& registry) {
    return GameDefinition{
        .components = registry,
        .inputRules = gameInputRules(),
        .saveKeys = keys::all,
        .firstScene = scenes::mainMenu,  // the main menu is loaded at application start
        .describeEnd = describeEnd,
    };
}

}  // namespace wr
