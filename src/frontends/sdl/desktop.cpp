#include "frontends/sdl/desktop.hpp"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/excerpt.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/session/command_line.hpp"
#include "engine/session/game_loop.hpp"
#include "scenario/commands.hpp"
#include "scenario/scenario.hpp"
#include "scenario/script.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/runtime/program.hpp"
#include "engine/session/replay.hpp"
#include "engine/save/save_file.hpp"
#include "frontends/sdl/desktop_game.hpp"
#include "frontends/sdl/text.hpp"
#include "frontends/sdl/timing_marks.hpp"
#include "engine/session/startup.hpp"
#include "engine/base/text_file.hpp"

namespace wr::sdl {

namespace {

// A recorded script may only give input: what acts on the game directly does not go through
// a frame's input, so its replay would go another way.
bool onlyInput(const std::filesystem::path& file, const std::vector<scenario::Line>& lines, std::ostream& err) {
    for (const scenario::Line& line : lines) {
        const std::string& command = line.words.front().text;
        if (command != "frames" && command != "wait" && command != "key" && command != "click" && command != "print" &&
            command != "expect") {
            err << file.string() << ": line " << line.number << ": " << excerptWord(command)
                << " acts on the game outside its input, which --record cannot keep (frames, wait, key, click, print "
                   "and expect can go in a recorded script)\n";
            return false;
        }
    }
    return true;
}

// A scenario sets the scene up (keys, clicks, waits) before a screenshot is taken; with
// `record` its frames' input is recorded. Returns the exit status: 0 when it ran to its end.
int playScript(const std::filesystem::path& file, Program& program, const GameDefinition& game,
               const std::function<void(const FrameInput&)>& record, std::ostream& err) {
    std::string text;
    std::vector<scenario::Line> lines;
    std::string message;
    if (!readTextFile(file, text)) {
        err << file.string() << ": cannot read the script\n";
        return 2;
    }
    if (!scenario::splitScript(text, lines, message) || !scenario::checkLength(lines, message)) {
        err << file.string() << ": " << message << '\n';
        return 2;
    }
    if (record && !onlyInput(file, lines, err)) return 2;
    scenario::Scenario scenario(program, game.components, std::cout);
    scenario.beforeFrame = record;
    if (scenario.run(lines, message) != 0) {
        err << file.string() << ": " << message << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int desktopMain(const CommandLine& line, const GameDefinition& game, const DesktopPaths& paths, std::ostream& out,
                std::ostream& err) {
    const TimingMarks marks(err);
    const std::filesystem::path data = line.dataDir.value_or(paths.data);
    const std::filesystem::path saveDir = line.saveDir ? *line.saveDir : defaultSaveDir(err);
    const bool shooting = line.screenshot.has_value();

    // Data first: nothing starts, and no save is touched, while it is wrong.
    StartOptions start;
    start.dataDir = data;
    start.saveDir = saveDir;
    start.seed =
        line.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    start.checkData = [&line](const Catalog& catalog, std::ostream& e) {
        if (line.scene && !catalog.scene(*line.scene)) {
            e << "--scene: there is no scene " << *line.scene << '\n';
            return false;
        }
        return true;
    };
    // No types checked by the file: the keeper ignores a wrong entry and reads the rest.
    SaveFile settingsFile(saveDir, {}, "settings.json");
    DesktopGame desktop(settingsFile, marks, paths.sounds, shooting, err);
    GameLoop& loop = desktop.loop();
    if (!loop.start(game, start)) return 2;
    Program& program = loop.program();
    std::ofstream recordFile;
    if (line.record) {
        recordFile.open(*line.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            err << "cannot write the recording " << line.record->string() << '\n';
            return 2;
        }
    }

    // Before anything runs, like the data.
    const std::optional<std::filesystem::path> font = findFont(err);
    if (!font) {
        err << "the font DejaVu Sans was not found: install Debian's fonts-dejavu-core (scripts/install-deps.sh does), "
               "or name a .ttf file in WHISKER_RUN_FONT\n";
        return 2;
    }
    loop.loadSettings(line.mute);
    program.canQuit = true;
    if (line.scene) program.requestScene(*line.scene);
    // With --record, every frame's input is written down just before the frame runs.
    // A recording holds a day of frames at most: past that the session goes on unrecorded.
    std::optional<ReplayRecorder> recorder;
    std::function<void(const FrameInput&)> record;
    if (line.record) {
        recorder.emplace(recordFile, program, game, start.seed, line.scene);
        record = [&, full = false](const FrameInput& in) mutable {
            if (recorder->record(in) || full) return;
            full = true;
            err << "the recording " << line.record->string() << " holds a day of frames (" << kMaxReplayFrames
                << "), all it can: it ends there, the rest of the session is not recorded\n";
        };
        loop.beforeFrame = record;
    }
    // The recording ends with the state it reached, as `--headless --replay` prints it.
    auto finish = [&] {
        if (!recorder) return;
        recorder->finish();
        if (!recordFile.flush()) err << "cannot write the recording " << line.record->string() << '\n';
        out << describeState(program, game) << std::flush;
    };
    marks.mark("data and save read");

    // The first frame runs now, before the window opens (no input can come before it does),
    // so that its pictures are rasterised while the window is made (DesktopGame::open). A
    // screenshot plays its script and runs its frames here, and its picture is drawn as soon
    // as the window is there.
    if (shooting) {
        if (line.script) {
            const int status = playScript(*line.script, program, game, record, err);
            if (status != 0) return status;
        }
        for (int i = 0; i < line.frames.value_or(1); ++i) loop.runFrame(FrameInput{});
    } else {
        loop.runFrame(FrameInput{});
    }
    if (!desktop.open(line.fullscreen, data / "art", *font)) return 1;

    if (shooting) {
        const bool ok = desktop.screenshot(*line.screenshot);
        finish();
        program.close();
        return ok ? 0 : 1;
    }
    desktop.run();
    finish();
    marks.frames(program.frameCount(), loop.framesDrawn());
    program.close();
    return 0;
}

}  // namespace wr::sdl
