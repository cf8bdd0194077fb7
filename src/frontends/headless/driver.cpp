/*
 * Runs the game without a window, from a script or a recording, and turns the outcome into an exit
 * status. headlessMain parses the arguments and runHeadless hands over to runReplay when a
 * recording is named. Both paths check their input text first, then start a Session, open the log,
 * attach it to the program and play; whatever fails before play returns 2. A temporary save folder
 * is declared before the session, so it is removed only after the session is gone.
 */
#include "frontends/headless/driver.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "engine/runtime/game_definition.hpp"
#include "engine/session/command_line.hpp"
#include "scenario/scenario.hpp"
#include "scenario/script.hpp"
#include "engine/session/replay.hpp"
#include "engine/session/startup.hpp"
#include "engine/base/fingerprint.hpp"
#include "engine/base/text_file.hpp"
#include "scenario/commands.hpp"

namespace wr {

namespace {

// A save folder that lives as long as the run.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the X's in the buffer it is given, hence a writable string. If it
        // fails, path_ stays empty, which is what the callers test for.
        std::string pattern = (std::filesystem::temp_directory_path() / "whisker-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder when it goes, while the other still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Opens the development log, when one is asked for; false after one line when it cannot be
// written (the command line has made sure its folder is there).
bool openLog(const HeadlessOptions& options, std::ofstream& file, std::ostream& err) {
    // With no log asked for, this succeeds and leaves the file unopened.
    if (!options.logFile) return true;
    file.open(*options.logFile);
    if (file) return true;
    err << "cannot write the log " << options.logFile->string() << '\n';
    return false;
}

int runReplay(const HeadlessOptions& options, const GameDefinition& game, std::ostream& out, std::ostream& err) {
    const std::string name = options.replay->string();
    std::string text;
    if (!readTextFile(*options.replay, text)) {
        err << name << ": cannot read the recording\n";
        return 2;
    }
    Replay replay;
    std::string problem;
    if (!readReplay(text, replay, problem)) {
        err << name << ": " << problem << '\n';
        return 2;
    }
    // The store keeps finite numbers only; a recording made by the game holds no other.
    for (const auto& [key, value] : replay.start.store) {
        if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
            err << name << ": the saved value \"" << key << "\" is not a finite number, which the store cannot hold\n";
            return 2;
        }
    }

    TemporaryFolder temporary;
    if (temporary.path().empty()) {
        err << "cannot make a temporary folder for the save\n";
        return 2;
    }
    StartOptions start;
    start.dataDir = options.dataDir;
    start.saveDir = temporary.path();
    start.seed = replay.start.seed;
    start.checkData = [&](const Catalog& catalog, std::ostream& e) {
        // Runs inside Session::start, before the save is opened. A recording that names no scene
        // passes.
        if (replay.start.scene && !catalog.scene(*replay.start.scene)) {
            e << name << ": the recording starts in scene " << *replay.start.scene << ", which the data lacks\n";
            return false;
        }
        return true;
    };
    // The folder is new and empty, so no earlier progress comes in; the recorded values are put
    // into the store afterwards.
    const std::unique_ptr<Session> session = Session::start(game, start, err);
    if (!session) return 2;
    Program& program = session->program();
    // What the recorded session started from, as its front end set it up.
    program.store().replaceAll(replay.start.store);
    program.canQuit = replay.start.canQuit;
    program.muted = replay.start.settings.muted;
    program.reducedMotion = replay.start.settings.reducedMotion;
    if (replay.start.scene) program.requestScene(*replay.start.scene);

    std::ofstream logFile;
    if (!openLog(options, logFile, err)) return 2;
    program.logSink = [&](std::string_view line) {
        // A stream that was never opened still tests true, until the first write to it fails; from
        // then on the lines are dropped here.
        if (logFile) logFile << line << '\n';
    };

    // Played on other data, the replay is played all the same, for what it shows.
    const std::uint64_t data = program.catalog().fingerprint;
    // A recording without a data fingerprint is not treated as made on other data.
    const bool otherData = replay.start.data && *replay.start.data != data;
    int status = 0;
    FrameInput input;
    for (const ReplayRun& run : replay.runs) {
        // The recorded input is resolved once per run of equal frames, against the program as it
        // stands before the first of them, then repeated for run.count frames. After 120 frames
        // played, a failure is reported for frame 121, the one that could not be played.
        if (!replayInput(run.input, program, input, problem)) {
            err << name << ": frame " << program.frameCount() + 1 << ": " << problem
                << " (the session went another way than the recorded one"
                << (otherData ? ", and it was recorded on other game data" : "") << ")\n";
            status = 1;
            break;
        }
        for (std::uint64_t i = 0; i < run.count; ++i) program.frame(input);
    }
    // Printed even when the replay broke off, so the state it got to can be seen.
    const std::string state = describeState(program, game);
    out << state;
    // After a break the reason has already been written, and comparing the ends would tell nothing
    // more.
    if (status == 0) {
        std::string elsewhere;
        const bool same = sameEnd(replay, state, elsewhere);
        // Other data gives status 1 even when the ends agree. The line then adds the difference,
        // or nothing if the recording holds no end state, or a note that both ended alike.
        if (otherData) {
            err << name << ": the recording was made on other game data (fingerprint "
                << fingerprintText(*replay.start.data) << ", this data " << fingerprintText(data) << ")"
                << (!same                     ? "; " + elsewhere
                    : replay.endState.empty() ? std::string()
                                              : std::string("; the replay ended as the recording did all the same"))
                << '\n';
            status = 1;
        } else if (!same) {
            err << name << ": " << elsewhere << '\n';
            status = 1;
        }
    }
    program.close();
    // The sink refers to logFile, which is destroyed before the session; cleared here, it cannot
    // be called with the stream gone. It stays in place during close, so lines logged there are
    // still written.
    program.logSink = nullptr;
    return status;
}

}  // namespace

int runHeadless(const HeadlessOptions& options, const GameDefinition& game, std::ostream& out, std::ostream& err) {
    if (options.replay) return runReplay(options, game, out, err);
    std::string text;
    if (!readTextFile(options.script, text)) {
        err << options.script.string() << ": cannot read the script\n";
        return 2;
    }
    const std::string name = options.script.string();
    std::vector<scenario::Line> lines;
    std::string error;
    // checkLength looks at the lines only if the split succeeded. Both come before the session, so
    // a script refused here has run nothing and touched no save.
    if (!scenario::splitScript(text, lines, error) || !scenario::checkLength(lines, error)) {
        err << name << ": " << error << '\n';
        return 2;
    }

    // Made only when no save folder was given; a folder the caller names is kept after the run.
    std::optional<TemporaryFolder> temporary;
    if (!options.saveDir) {
        temporary.emplace();
        if (temporary->path().empty()) {
            err << "cannot make a temporary folder for the save\n";
            return 2;
        }
    }
    StartOptions start;
    start.dataDir = options.dataDir;
    start.saveDir = options.saveDir ? *options.saveDir : temporary->path();
    start.seed = options.seed;
    const std::unique_ptr<Session> session = Session::start(game, start, err);
    if (!session) return 2;
    Program& program = session->program();

    std::ofstream logFile;
    if (!openLog(options, logFile, err)) return 2;
    scenario::Scenario scenario(program, game.components, out);
    program.logSink = [&](std::string_view line) {
        // Each line replaces the one before, so the scenario sees the newest only, whether or not
        // a log file was asked for.
        scenario.lastLog = std::string(line);
        if (logFile) logFile << line << '\n';
    };

    std::string message;
    const int status = scenario.run(lines, message);
    program.close();
    program.logSink = nullptr;  // the scenario goes before the program
    // The scenario's status is passed on unchanged; its message is written only when that status
    // is not 0.
    if (status != 0) err << name << ": " << message << '\n';
    return status;
}

int headlessMain(const std::vector<std::string>& args, const GameDefinition& game,
                 const std::filesystem::path& defaultData, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!parseHeadlessCommandLine(args, line, err)) return 2;
    if (line.version) {
        // The version is the game's executable's to tell (main.cpp); this door has none.
        err << "--version is answered by whisker-run itself, not by this scenario driver\n";
        return 2;
    }
    return runHeadless(headlessOptions(line, defaultData), game, out, err);
}

}  // namespace wr
