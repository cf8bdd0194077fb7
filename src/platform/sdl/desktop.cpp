/*
 * Runs the game in an SDL window, or draws a single picture of it to a file and exits. The options
 * are read and the game data is loaded before SDL starts; then the window, renderer, settings,
 * audio and input are set up in turn. Each turn of the main loop gathers events, runs as many
 * fixed simulation steps as the elapsed time calls for, applies changed settings, and then updates
 * the sound and draws once. The screenshot path uses the same program and renderer but steps by
 * count, without a clock.
 */
#include "platform/sdl/desktop.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/game_definition.hpp"
#include "platform/headless/scenario.hpp"
#include "platform/headless/script.hpp"
#include "platform/program.hpp"
#include "platform/save_file.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/input.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sound.hpp"
#include "platform/startup.hpp"
#include "platform/text_file.hpp"
#include "state/shared_fields.hpp"

namespace wr::sdl {

namespace {

struct Options {
    bool fullscreen = false;
    bool mute = false;
    std::optional<std::filesystem::path> saveDir;
    std::filesystem::path data;
    std::optional<int> scene;
    std::uint64_t seed = 0;
    // Tells a given seed of 0 from no seed at all.
    bool seeded = false;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;  // played before the screenshot is taken
    int frames = 1;
};

void usage(std::ostream& out) {
    out << "usage: whisker-run [--fullscreen | --windowed] [--mute] [--save-dir DIR] [--data DIR] [--scene N]\n"
           "                   [--seed N] [--screenshot FILE [--frames N] [--script SCRIPT]]\n"
           "       whisker-run --headless SCRIPT [--save-dir DIR] [--data DIR] [--seed N] [--log FILE]\n"
           "keys: Space/Up jump, Down/S slide, Escape pause, F8 sound on/off, F11 full screen\n";
}

// Reads from left to right into the defaults already in `o`, so a later option wins: --fullscreen
// --windowed ends up windowed. On false the caller gives up, and `o` may be half filled.
bool parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so --seed -5 works. `a` was bound before
        // `i` moves on, so messages still name the option and not its value.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                err << a << " needs a value\n";
                return nullptr;
            }
            return &args[++i];
        };
        auto number = [&](long long& outValue) {
            const std::string* v = value();
            if (!v) return false;
            char* end = nullptr;
            outValue = std::strtoll(v->c_str(), &end, 10);
            // The whole text must be a number: for 12x the end pointer stops at the x. An empty
            // text leaves it on the closing zero, which would pass as a number, so that is asked
            // first.
            if (v->empty() || *end != '\0') {
                err << a << " needs a whole number, got " << *v << '\n';
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--save-dir" || a == "--data" || a == "--screenshot" || a == "--script") {
            const std::string* v = value();
            if (!v) return false;
            if (a == "--save-dir") o.saveDir = *v;
            if (a == "--data") o.data = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--script") o.script = *v;
        } else if (a == "--scene") {
            if (!number(n)) return false;
            o.scene = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!number(n) || n < 1) return false;
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(n)) return false;
            // A negative seed wraps around to a large unsigned one, so -1 is the highest seed.
            o.seed = static_cast<std::uint64_t>(n);
            o.seeded = true;
        } else {
            err << "unknown option " << a << '\n';
            usage(err);
            return false;
        }
    }
    return true;
}

std::vector<SoundView> soundsOf(const Program& program) {
    std::vector<SoundView> out;
    for (const Object& o : program.objects()) {
        // The generation fills the upper 32 bits and the index the lower ones: generation 2 with
        // index 5 gives 8589934597. The same index in another generation is therefore a different
        // sound to SoundPlan and starts afresh.
        if (const SoundSource* s = o.sound()) out.push_back({(std::uint64_t{o.generation()} << 32u) | o.index(), s});
    }
    return out;
}

// Reads back what was last drawn, so it must be called after drawing and before SDL_RenderPresent,
// which leaves the back buffer undefined. The size is that of the output in pixels, which on a
// high-density screen is larger than the window's.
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

// Everything SDL, released in the right order whatever happens.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ttf = false;
    // Each member is filled in only when its step has worked, so an early return releases just
    // what exists. The renderer goes before the window it draws in.
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

}  // namespace

// Returns 0 after a normal run or for --help, 2 when the options, the data, the font or the script
// file cannot be used, and 1 when SDL, the scenario or the screenshot fails. Objects that use SDL
// are declared after `sdl`, so they are destroyed before it shuts SDL down.
int desktopMain(const std::vector<std::string>& args, const GameDefinition& game, const DesktopPaths& paths,
                std::ostream& out, std::ostream& err) {
    Options opt;
    opt.data = paths.data;
    // Looked for ahead of parsing, so help is shown even beside a wrong option; parse itself does
    // not know --help.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            usage(out);
            return 0;
        }
    }
    if (!parse(args, opt, err)) return 2;

    // Data first: nothing starts, and no save is touched, while it is wrong.
    const std::filesystem::path saveDir = opt.saveDir.value_or(defaultSaveDir());
    StartOptions start;
    start.dataDir = opt.data;
    start.saveDir = saveDir;
    // Without --seed the clock gives a different seed for each run.
    start.seed = opt.seeded ? opt.seed
                            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Lets a wrong --scene fail along with wrong data, before a window opens.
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

    const std::optional<std::filesystem::path> font = findFont(err);
    if (!font) {
        err << "the font DejaVu Sans was not found: install Debian's fonts-dejavu-core (scripts/install-deps.sh does), "
               "or name a .ttf file in WHISKER_RUN_FONT\n";
        return 2;
    }

    Sdl sdl;
    // Asks for linear filtering. It acts on textures created afterwards, so it has to come before
    // any are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The second try leaves out audio, so a machine without sound can still play. Audio then makes
    // its own attempt and reports the failure.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        err << "cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return 1;
    }
    sdl.ttf = true;

    const bool shooting = opt.screenshot.has_value();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // A screenshot ignores --fullscreen, so its size follows the 1280 x 720 window and not the
    // display.
    if (opt.fullscreen && !shooting) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window = SDL_CreateWindow("Whisker Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    if (!sdl.window) {
        err << "cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 320, 180);
    // Screenshots are drawn in software, which keeps them independent of the graphics driver. If
    // the wanted kind of renderer is not to be had, the next line takes whatever SDL offers.
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, shooting ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) {
        err << "cannot draw in the window: " << SDL_GetError() << '\n';
        return 1;
    }
    // Makes the alpha of plain filled shapes and lines count; textures have a blend mode of their
    // own.
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);

    // The player's own settings, beside the save but not among the game's keys.
    static constexpr std::array<keys::KeyInfo, 2> kSettingKeys{keys::KeyInfo{"muted", keys::KeyType::Integer},
                                                               keys::KeyInfo{"reducedMotion", keys::KeyType::Integer}};
    SaveFile settingsFile(saveDir, {}, "settings.json", kSettingKeys);
    Store settings;
    settingsFile.load(settings, err);
    program.reducedMotion = settings.getInt("reducedMotion", 0) != 0;
    // Either source is enough to mute: --mute silences the game even when the saved setting has
    // sound on.
    program.muted = opt.mute || settings.getInt("muted", 0) != 0;
    program.canQuit = true;
    if (opt.scene) program.requestScene(*opt.scene);

    Renderer renderer(sdl.renderer, opt.data / "art", *font, err);
    Audio audio(paths.sounds, program.muted || shooting, err);
    Input input;
    // Settings changed by a key or by a menu are applied and saved once, after the frame.
    bool appliedMuted = program.muted;
    bool appliedMotion = program.reducedMotion;
    auto applySettings = [&] {
        // Compares with what was last applied, not with the key presses: two presses of F8 between
        // two calls cancel out and write nothing.
        if (program.muted == appliedMuted && program.reducedMotion == appliedMotion) return;
        appliedMuted = program.muted;
        appliedMotion = program.reducedMotion;
        audio.setMuted(program.muted);
        settings.setInt("muted", program.muted ? 1 : 0);
        settings.setInt("reducedMotion", program.reducedMotion ? 1 : 0);
        settingsFile.save(settings, err);
    };

    // The two sizes differ on high-density screens, for example 1280 against 2560 across. Input
    // needs both to place the mouse.
    auto windowSizes = [&](Vec2& window, Vec2& output) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
        window = {static_cast<float>(ww), static_cast<float>(wh)};
        output = {static_cast<float>(ow), static_cast<float>(oh)};
    };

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
            headless::Scenario scenario(program, game.components, std::cout);
            if (scenario.run(lines, message) != 0) {
                err << message << '\n';
                return 1;
            }
        }
        // At least one step runs, since parse refuses a count below 1. Steps ignore real time, and
        // they go on from wherever the script left the program.
        for (int i = 0; i < opt.frames; ++i) program.frame(FrameInput{});
        renderer.draw(program, {});
        const bool ok = savePng(sdl.renderer, *opt.screenshot, err);
        program.close();
        return ok ? 0 : 1;
    }

    auto last = std::chrono::steady_clock::now();
    double backlog = 0.0;
    bool running = true;
    while (running) {
        SDL_Event e;
        Vec2 window;
        Vec2 output;
        windowSizes(window, output);
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // Key repeats are skipped here and below, so holding the key down switches once.
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F8) program.muted = !program.muted;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F7) {
                program.reducedMotion = !program.reducedMotion;
            }
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
                const bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            input.handle(e, program, renderer.letterbox(), window, output);
        }

        const auto now = std::chrono::steady_clock::now();
        // Real time is saved up here and spent in whole steps. At 60 steps a second, 0.040 s pays
        // for two steps and leaves about 0.007 s for the next turn.
        backlog += std::chrono::duration<double>(now - last).count();
        last = now;
        // At 60 steps a second this allows about 15 steps in one turn. Without a limit, slow steps
        // could add more backlog than they work off.
        if (backlog > 0.25) backlog = 0.25;  // after a stall, catch up a little, not all
        while (backlog >= Program::kFrameSeconds) {
            backlog -= Program::kFrameSeconds;
            // Taking the input empties it. When several steps run in one turn, the first gets the
            // presses and the others get none; when no step runs, the input waits for the next
            // turn.
            program.frame(input.take());
        }
        // Placed after the steps so that changes from keys and from the game are both caught, and
        // before the sound update so that sounds starting now use the new mute state.
        applySettings();
        if (program.quitRequested) running = false;
        // Runs even when no step did; with unchanged sounds the plan asks for nothing.
        audio.update(soundsOf(program));
        renderer.draw(program, input.held());
        SDL_RenderPresent(sdl.renderer);
        // Without vsync (some drivers ignore it) the loop would spin: rest until the next
        // frame is near.
        if (Program::kFrameSeconds - backlog > 0.004) SDL_Delay(1);
    }
    program.close();
    return 0;
}

}  // namespace wr::sdl
