#include "frontends/sdl/desktop.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/present/frame_clock.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/session/command_line.hpp"
#include "scenario/scenario.hpp"
#include "scenario/script.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/runtime/program.hpp"
#include "engine/session/replay.hpp"
#include "engine/save/save_file.hpp"
#include "frontends/sdl/audio.hpp"
#include "frontends/sdl/input.hpp"
#include "frontends/sdl/renderer.hpp"
#include "frontends/sdl/window_place.hpp"
#include "engine/runtime/sound.hpp"
#include "engine/session/startup.hpp"
#include "engine/base/text_file.hpp"
#include "state/shared_fields.hpp"

namespace wr::sdl {

namespace {

bool savePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::ostream& err) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    const bool saved = read && IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!saved) err << "cannot write the screenshot " << file.string() << ": " << SDL_GetError() << '\n';
    SDL_FreeSurface(s);
    return saved;
}

// A recorded script may only give input: what acts on the game directly does not go through
// a frame's input, so its replay would go another way.
bool onlyInput(const std::vector<headless::Line>& lines, std::ostream& err) {
    for (const headless::Line& line : lines) {
        const std::string& command = line.words.front().text;
        if (command != "frames" && command != "wait" && command != "key" && command != "click" && command != "print" &&
            command != "expect") {
            err << "line " << line.number << ": " << command
                << " acts on the game outside its input, which --record cannot keep (frames, wait, key, click, print "
                   "and expect can go in a recorded script)\n";
            return false;
        }
    }
    return true;
}

// The whole milliseconds to rest before a frame is due in `seconds`, rounded up: waking a
// little late only delays that frame within its 1/60 s, waking early would spin.
int millisecondsUntilDue(double seconds) {
    if (seconds <= 0) return 0;
    return static_cast<int>(std::ceil(seconds * 1000.0));
}

// Events after which the window no longer shows what was last drawn.
bool windowContentLost(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

// At rest the window is still drawn this often, in case a lost content went unreported (a
// drawing at rest costs more than the frames: about 1.5 % of a core at once a second).
constexpr std::chrono::seconds kRefreshEvery{5};

// With WHISKER_RUN_TIMING set (to anything), each step of the start-up is written to the
// error stream as it ends, "timing: STEP N ms", in milliseconds since the desktop front end
// began, the last being "first frame presented"; at the end comes "timing: N frames run, M
// drawn". bench/window_bench reads them.
class TimingMarks {
public:
    explicit TimingMarks(std::ostream& err) : err_(err) {
        const char* env = std::getenv("WHISKER_RUN_TIMING");
        on_ = env != nullptr && *env != '\0';
    }
    void mark(const char* step, bool when = true) const {
        if (!on_ || !when) return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun_).count();
        err_ << "timing: " << step << ' ' << std::round(ms * 10.0) / 10.0 << " ms" << std::endl;
    }
    void frames(std::uint64_t run, std::uint64_t drawn) const {
        if (on_) err_ << "timing: " << run << " frames run, " << drawn << " drawn" << std::endl;
    }

private:
    std::ostream& err_;
    std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
    bool on_ = false;
};

// False, after one line, when SDL found no screen for the window and fell back to drawing
// into memory (what it does with neither DISPLAY nor WAYLAND_DISPLAY set): the game would
// run unseen. SDL_VIDEODRIVER=dummy (or offscreen) asks for that on purpose and is obeyed
// silently; the tests and screenshots run so.
bool windowCanShow(std::ostream& err) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((name != "offscreen" && name != "dummy") || (asked && *asked)) return true;
    err << "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); start the game from a "
           "desktop session, or set SDL_VIDEODRIVER=dummy to run it unseen\n";
    return false;
}

std::vector<ScreenArea> displayAreas() {
    std::vector<ScreenArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// Everything SDL, released in the right order whatever happens.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ttf = false;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

}  // namespace

int desktopMain(const CommandLine& line, const GameDefinition& game, const DesktopPaths& paths, std::ostream& out,
                std::ostream& err) {
    const TimingMarks marks(err);
    struct {
        std::optional<bool> fullscreen;
        bool mute;
        std::optional<std::filesystem::path> saveDir;
        std::filesystem::path data;
        std::optional<int> scene;
        std::optional<std::filesystem::path> screenshot, script, record;
        int frames;
    } opt{line.fullscreen, line.mute, line.saveDir, line.dataDir.value_or(paths.data), line.scene,
          line.screenshot, line.script, line.record, line.frames.value_or(1)};

    // Data first: nothing starts, and no save is touched, while it is wrong.
    const std::filesystem::path saveDir = opt.saveDir.value_or(defaultSaveDir());
    StartOptions start;
    start.dataDir = opt.data;
    start.saveDir = saveDir;
    start.seed = line.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    start.checkData = [&opt](const Catalog& catalog, std::ostream& e) {
        if (opt.scene && !catalog.scene(*opt.scene)) {
            e << "--scene: there is no scene " << *opt.scene << '\n';
            return false;
        }
        return true;
    };
    const std::unique_ptr<Session> session = Session::start(game, start, err);
    if (!session) return 2;
    Program& program = session->program();
    std::ofstream recordFile;
    if (opt.record) {
        recordFile.open(*opt.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            err << "cannot write the recording " << opt.record->string() << '\n';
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
    SaveFile settingsFile(saveDir, {}, "settings.json", kSettingKeys);
    SettingsKeeper settings(settingsFile);
    settings.load(program, err, opt.mute);
    program.canQuit = true;
    if (opt.scene) program.requestScene(*opt.scene);
    // With --record, every frame's input is written down just before the frame runs.
    std::optional<ReplayRecorder> recorder;
    if (opt.record) recorder.emplace(recordFile, program, start.seed, opt.scene);
    auto step = [&](const FrameInput& in) {
        if (recorder) recorder->record(program, in);
        program.frame(in);
    };
    // The recording ends with the state it reached, as `--headless --replay` prints it.
    auto finish = [&] {
        if (!recorder) return;
        recorder->finish();
        if (!recordFile.flush()) err << "cannot write the recording " << opt.record->string() << '\n';
        out << describeState(program) << std::flush;
    };
    marks.mark("data and save read");

    // The first frame runs now, before the window opens (no input can come before it does),
    // so that its pictures are rasterised on worker threads while the window and its
    // renderer are made, at the size a 1280 x 720 window draws them; a window of another
    // size (full screen, a high-density screen) rasterises them as it draws. A screenshot
    // plays its script and runs its frames here, and its picture is drawn as soon as the
    // window is there.
    const bool shooting = opt.screenshot.has_value();
    if (shooting) {
        if (opt.script) {
            // A scenario sets the scene up (keys, clicks, waits) before the picture is taken.
            std::string text;
            std::vector<headless::Line> lines;
            std::string message;
            if (!readTextFile(*opt.script, text)) {
                err << opt.script->string() << ": cannot read the script\n";
                return 2;
            }
            if (!headless::splitScript(text, lines, message)) {
                err << message << '\n';
                return 2;
            }
            if (recorder && !onlyInput(lines, err)) return 2;
            headless::Scenario scenario(program, game.components, std::cout);
            if (recorder) scenario.beforeFrame = [&](const FrameInput& in) { recorder->record(program, in); };
            if (scenario.run(lines, message) != 0) {
                err << message << '\n';
                return 1;
            }
        }
        for (int i = 0; i < opt.frames; ++i) step(FrameInput{});
    } else {
        step(FrameInput{});
    }
    // The window opens as it was left; a screenshot is taken in a 1280 x 720 window whatever
    // was kept, and keeps nothing. Its size and full screen are known before the displays are.
    const std::optional<WindowGeometry> kept = shooting ? std::nullopt : settings.window();
    const std::optional<bool> fullscreenOption = shooting ? std::optional<bool>(false) : opt.fullscreen;
    const WindowPlace planned = placeWindow(kept, fullscreenOption, {});

    Sdl sdl;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Sound starts apart (Audio), and only when it is to be heard.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    if (!windowCanShow(err)) return 1;
    // Gamepads are a bonus: without them the game plays as before. SDL reports the ones
    // plugged in already as added, like those plugged in later (Input opens them).
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        err << "cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return 1;
    }
    sdl.ttf = true;
    marks.mark("SDL started");

    // The workers start only now: SDL's start may fork a helper (D-Bus's autolaunch), and a
    // child forked while other threads allocate can hang before it gets to exec (seen under
    // AddressSanitizer, whose allocator lock the child inherits held).
    std::unique_ptr<PreparedPictures> prepared;
    if (!planned.fullscreen) {
        DrawList first;
        buildDrawList(program, {}, first);
        prepared = std::make_unique<PreparedPictures>(
            opt.data / "art", picturesOf(first, Letterbox::fit(static_cast<float>(planned.width),
                                                               static_cast<float>(planned.height))));
    }

    const std::vector<ScreenArea> displays = displayAreas();
    const WindowPlace place = placeWindow(kept, fullscreenOption, displays);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const bool centred = place.centred && displays.empty();
    sdl.window = SDL_CreateWindow("Whisker Run", centred ? centre : place.x, centred ? centre : place.y, place.width,
                                  place.height, flags);
    if (!sdl.window) {
        err << "cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, WindowPlace::kMinWidth, WindowPlace::kMinHeight);
    // The window's place and size as a window, followed while it is one, kept at the exit.
    WindowGeometry windowed{place.x, place.y, place.width, place.height, false};
    auto followWindow = [&] {
        const Uint32 now = SDL_GetWindowFlags(sdl.window);
        if ((now & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
        SDL_GetWindowPosition(sdl.window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(sdl.window, &windowed.width, &windowed.height);
    };
    auto keepWindow = [&] {
        if (shooting) return;
        followWindow();
        WindowGeometry left = windowed;
        left.fullscreen = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
        settings.keepWindow(left, err);
    };
    if (!place.fullscreen) followWindow();
    marks.mark("window made");
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, shooting ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) {
        err << "cannot draw in the window: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    marks.mark("window open");

    Renderer renderer(sdl.renderer, opt.data / "art", *font, err);
    // The audio device opens the first time the game is to be heard: not while muted (by
    // --mute or the kept setting) nor for a screenshot; the sounds playing then (the music)
    // start from their beginning. Once open, muting plays on silently.
    std::optional<Audio> audio;
    auto openAudio = [&] {
        if (!audio && !program.muted && !shooting) audio.emplace(paths.sounds, false, err);
    };
    openAudio();
    marks.mark("sound open");
    renderer.usePrepared(std::move(prepared));
    Input input;
    auto windowSizes = [&](Vec2& window, Vec2& output) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
        window = {static_cast<float>(ww), static_cast<float>(wh)};
        output = {static_cast<float>(ow), static_cast<float>(oh)};
    };

    if (shooting) {
        renderer.draw(program, {});
        marks.mark("first frame drawn");
        const bool ok = savePng(sdl.renderer, *opt.screenshot, err);
        finish();
        program.close();
        return ok ? 0 : 1;
    }

    // Frames run on time, 60 a second, whatever is drawn. Between them the loop rests in
    // SDL_WaitEventTimeout, woken at once by input, and the window is drawn only when the
    // picture changes (see Renderer::drawIfChanged) or the window lost its content: a menu at
    // rest or a paused run draws every kRefreshEvery, which mends what a missed exposure
    // would leave behind.
    auto last = std::chrono::steady_clock::now();
    auto lastPresented = last;
    FrameClock clock;
    bool running = true;
    bool presentedOnce = false;
    std::uint64_t drawn = 0;
    auto handle = [&](const SDL_Event& e, Vec2 window, Vec2 output) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F8) program.muted = !program.muted;
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F7) {
            program.reducedMotion = !program.reducedMotion;
        }
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
            const bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        if (windowContentLost(e)) renderer.forgetLastDrawn();
        input.handle(e, program, renderer.letterbox(), window, output);
    };
    while (running) {
        followWindow();
        SDL_Event e;
        Vec2 window;
        Vec2 output;
        windowSizes(window, output);
        const double sinceLast = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
        // The first time round draws the frame that ran before the window opened, at once.
        const int restMs =
            presentedOnce ? millisecondsUntilDue(Program::kFrameSeconds - clock.backlog() - sinceLast) : 0;
        if (restMs > 0 && SDL_WaitEventTimeout(&e, restMs) != 0) handle(e, window, output);
        while (SDL_PollEvent(&e)) handle(e, window, output);

        const auto now = std::chrono::steady_clock::now();
        const int due = clock.advance(std::chrono::duration<double>(now - last).count());
        last = now;
        for (int i = 0; i < due; ++i) step(input.take());
        if (settings.update(program, err)) {
            openAudio();
            if (audio) audio->setMuted(program.muted);
        }
        if (program.quitRequested) running = false;
        if (audio) audio->update(soundsOf(program));
        if (now - lastPresented >= kRefreshEvery) renderer.forgetLastDrawn();
        if (renderer.drawIfChanged(program, input.held(), input.focus(program))) {
            marks.mark("first frame drawn", !presentedOnce);
            SDL_RenderPresent(sdl.renderer);
            lastPresented = now;
            if (!presentedOnce) {
                marks.mark("first frame presented");
                renderer.usePrepared(nullptr);
            }
            presentedOnce = true;
            ++drawn;
        }
    }
    keepWindow();
    finish();
    marks.frames(program.frameCount(), drawn);
    program.close();
    return 0;
}

}  // namespace wr::sdl
