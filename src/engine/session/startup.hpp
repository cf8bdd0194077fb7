#pragma once
// How every front end starts the game: the desktop window, the headless scenario driver and
// any later one go through `Session::start`, so the data, the save and the program are put
// together the same way everywhere.
//
//   1. The data folder's scenes and templates are read and checked against the component
//      registry, then the front end's own checks run (`checkData`). While any of this fails,
//      nothing has run and no save has been touched.
//   2. The saved progress (the save folder's save.json, or the front end's own save slot) is
//      read into the program's store (a bad save is set aside with one line on the error
//      stream, see save_file.hpp).
//   3. The program is made with its seed and the game's input rules; it persists the store to
//      that save file, and a fault that game code lets out is written to the error stream as
//      "frame N: ...".
//
// The error stream is kept by the session and must outlive it. The development log
// (`Program::logSink`) is left to the front end.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>

#include "engine/runtime/program.hpp"
#include "engine/save/save_file.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

struct GameDefinition;

struct StartOptions {
    std::filesystem::path dataDir;
    std::filesystem::path saveDir;
    // Where the progress is kept; when empty, save.json in `saveDir`.
    std::shared_ptr<SaveSlot> save;
    std::uint64_t seed = 1;
    // More checks of the loaded data before the save is opened (a scene asked for on the
    // command line exists, ...). Returns false after writing one line to the stream.
    std::function<bool(const Catalog&, std::ostream&)> checkData;
};

// The data, the save file and the program of one run of the game. Not movable: the program
// refers to the catalog and the save file.
class Session {
public:
    // Null after one line on `err` when the data is wrong.
    static std::unique_ptr<Session> start(const GameDefinition& game, const StartOptions& options, std::ostream& err);

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Catalog& catalog() const { return catalog_; }
    SaveSlot& save() { return *save_; }
    Program& program() { return *program_; }

private:
    explicit Session(std::shared_ptr<SaveSlot> save) : save_(std::move(save)) {}

    Catalog catalog_;
    std::shared_ptr<SaveSlot> save_;
    std::optional<Program> program_;  // made once the catalog is in place
};

}  // namespace wr
