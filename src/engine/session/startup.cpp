/*
 * Builds a session in order: a save slot, the catalog loaded from the data directory, an optional
 * check of it, then a program wired to both. A failed load or check returns null before the saved
 * values are loaded.
 */
#include "engine/session/startup.hpp"

#include <ostream>

#include "engine/runtime/game_definition.hpp"
#include "engine/data/scene_loader.hpp"

namespace wr {

std::unique_ptr<Session> Session::start(const GameDefinition& game, const StartOptions& options, std::ostream& err) {
    std::shared_ptr<SaveSlot> slot = options.save;
    // A slot given by the caller wins; saveDir and saveKeys are then not used.
    if (!slot) slot = std::make_shared<SaveFile>(options.saveDir, SaveFile::Clock{}, "save.json", game.saveKeys);
    std::unique_ptr<Session> session(new Session(std::move(slot)));
    const LoadReport report = loadCatalog(options.dataDir, game.components, session->catalog_);
    if (!report.ok) {
        err << report.error << '\n';
        return nullptr;
    }
    // Nothing is printed here on failure, so any explanation has to come from the check itself.
    if (options.checkData && !options.checkData(session->catalog_, err)) return nullptr;

    Program& program = session->program_.emplace(session->catalog_, options.seed, game.firstScene);
    program.adaptInput = game.inputRules;
    SaveSlot& save = *session->save_;
    save.load(program.store(), err);
    // These callbacks keep references to err, so the stream must outlive every call the program
    // makes to them.
    program.persist = [&save, &err](const Store& s) { return save.save(s, err); };
    program.persistAtExit = [&save, &err](const Store& s) { return save.saveAtExit(s, err); };
    program.keepSaveAside = [&save, &err] { return save.keepAside(err); };
    program.onFault = [&program, &err](std::string_view fault) {
        err << "frame " << program.frameCount() << ": " << fault << '\n';
    };
    return session;
}

}  // namespace wr
