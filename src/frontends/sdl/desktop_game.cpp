#include "frontends/sdl/desktop_game.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/program.hpp"
#include "frontends/sdl/pictures.hpp"
#include "frontends/sdl/timing_marks.hpp"
#include "frontends/sdl/window_place.hpp"

namespace wr::sdl {

namespace {

// At rest the window is still drawn this often, in case a lost content went unreported (a
// drawing at rest costs more than the frames: about 1.5 % of a core at once a second).
constexpr double kRedrawEverySeconds = 5.0;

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
        case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
        default: return false;
    }
}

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

}  // namespace

// Everything SDL, released in the right order whatever happens.
struct DesktopGame::Sdl {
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

DesktopGame::DesktopGame(SaveSlot& settings, const TimingMarks& marks, std::filesystem::path soundDir, bool shooting,
                         std::ostream& err)
    : marks_(marks),
      soundDir_(std::move(soundDir)),
      shooting_(shooting),
      err_(err),
      loop_(*this, settings, err, LoopOptions{.lookEveryTick = true, .redrawEverySeconds = kRedrawEverySeconds}) {}

DesktopGame::~DesktopGame() = default;

bool DesktopGame::open(std::optional<bool> fullscreenOption, const std::filesystem::path& artDir,
                       const std::filesystem::path& fontFile) {
    const Program& program = loop_.program();
    // The window opens as it was left; a screenshot is taken in a 1280 x 720 window whatever
    // was kept, and keeps nothing. Its size and full screen are known before the displays are.
    const std::optional<WindowGeometry> kept = shooting_ ? std::nullopt : loop_.settings().window();
    const std::optional<bool> fullscreen = shooting_ ? std::optional<bool>(false) : fullscreenOption;
    const WindowPlace planned = placeWindow(kept, fullscreen, {});

    sdl_ = std::make_unique<Sdl>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Sound starts apart (Audio), and only when it is to be heard.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err_ << "cannot start SDL: " << SDL_GetError() << '\n';
        return false;
    }
    if (!windowCanShow(err_)) return false;
    // Gamepads are a bonus: without them the game plays as before. SDL reports the ones
    // plugged in already as added, like those plugged in later (Input opens them).
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        err_ << "cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return false;
    }
    sdl_->ttf = true;
    marks_.mark("SDL started");

    // The first frame ran before the window opens (no input can come before it does), so that
    // its pictures are rasterised on worker threads while the window and its renderer are
    // made, at the size a 1280 x 720 window draws them; a window of another size (full screen,
    // a high-density screen) rasterises them as it draws. The workers start only now: SDL's
    // start may fork a helper (D-Bus's autolaunch), and a child forked while other threads
    // allocate can hang before it gets to exec (seen under AddressSanitizer, whose allocator
    // lock the child inherits held).
    std::unique_ptr<PreparedPictures> prepared;
    if (!planned.fullscreen) {
        DrawList first;
        buildDrawList(program, {}, first);
        prepared = std::make_unique<PreparedPictures>(
            artDir,
            picturesOf(first, Letterbox::fit(static_cast<float>(planned.width), static_cast<float>(planned.height))));
    }

    const std::vector<ScreenArea> displays = displayAreas();
    const WindowPlace place = placeWindow(kept, fullscreen, displays);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const bool centred = place.centred && displays.empty();
    sdl_->window = SDL_CreateWindow("Whisker Run", centred ? centre : place.x, centred ? centre : place.y, place.width,
                                    place.height, flags);
    if (!sdl_->window) {
        err_ << "cannot open a window: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_SetWindowMinimumSize(sdl_->window, WindowPlace::kMinWidth, WindowPlace::kMinHeight);
    windowed_ = {place.x, place.y, place.width, place.height, false};
    if (!place.fullscreen) followWindow();
    marks_.mark("window made");
    sdl_->renderer =
        SDL_CreateRenderer(sdl_->window, -1, shooting_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_->renderer) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
    if (!sdl_->renderer) {
        err_ << "cannot draw in the window: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_->renderer, SDL_BLENDMODE_BLEND);
    marks_.mark("window open");

    renderer_.emplace(sdl_->renderer, artDir, fontFile, err_);
    openAudio(program);
    marks_.mark("sound open");
    renderer_->usePrepared(std::move(prepared));
    input_.emplace(loop_.input());
    return true;
}

bool DesktopGame::screenshot(const std::filesystem::path& file) {
    renderer_->draw(loop_.program(), {});
    marks_.mark("first frame drawn");
    return savePng(sdl_->renderer, file, err_);
}

// Frames run on time, 60 a second, whatever is drawn. Between them the loop rests in
// SDL_WaitEventTimeout, woken at once by input, and the window is drawn only when the picture
// changes or the window lost its content (game_loop.hpp): a menu at rest or a paused run draws
// every 5 s, which mends what a missed exposure would leave behind.
void DesktopGame::run() {
    const Program& program = loop_.program();
    bool running = true;
    while (running) {
        followWindow();
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(sdl_->window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_->renderer, &ow, &oh);
        const Vec2 window{static_cast<float>(ww), static_cast<float>(wh)};
        const Vec2 output{static_cast<float>(ow), static_cast<float>(oh)};
        // The first time round draws the frame that ran before the window opened, at once.
        const int restMs = presented_ ? millisecondsUntilDue(loop_.secondsUntilDue()) : 0;
        SDL_Event e;
        if (restMs > 0 && SDL_WaitEventTimeout(&e, restMs) != 0 && !handle(e, window, output)) running = false;
        while (SDL_PollEvent(&e)) {
            if (!handle(e, window, output)) running = false;
        }
        loop_.tick();
        if (program.quitRequested) running = false;
    }
    keepWindow();
}

bool DesktopGame::handle(const SDL_Event& e, Vec2 windowSize, Vec2 outputSize) {
    Program& program = loop_.program();
    const bool pressed = e.type == SDL_KEYDOWN && e.key.repeat == 0;
    if (pressed && e.key.keysym.sym == SDLK_F8) program.muted = !program.muted;
    if (pressed && e.key.keysym.sym == SDLK_F7) program.reducedMotion = !program.reducedMotion;
    if (pressed && e.key.keysym.sym == SDLK_F11) {
        const bool full = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(sdl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (windowContentLost(e)) loop_.redraw();
    // A menu waiting for a key to bind takes the next one pressed, which the game never sees.
    if (pressed && program.keyBindings.listening()) {
        if (const std::optional<Key> k = keyFromSdl(e.key.keysym.sym)) {
            program.keyBindings.hear(*k);
            return true;
        }
    }
    input_->handle(e, program, loop_.letterbox(), windowSize, outputSize);
    return e.type != SDL_QUIT;
}

double DesktopGame::nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

OutputSize DesktopGame::outputSize() {
    OutputSize size;
    SDL_GetRendererOutputSize(sdl_->renderer, &size.width, &size.height);
    return size;
}

void DesktopGame::draw(const DrawList& list, const Letterbox& box) {
    renderer_->draw(list, box);
    marks_.mark("first frame drawn", !presented_);
    SDL_RenderPresent(sdl_->renderer);
    if (!presented_) {
        marks_.mark("first frame presented");
        renderer_->usePrepared(nullptr);
    }
    presented_ = true;
}

void DesktopGame::playSounds(const SoundPlan::Decisions& decisions) {
    if (audio_) audio_->play(decisions);
}

void DesktopGame::applySettings(const Program& program) {
    openAudio(program);
    if (audio_) {
        audio_->setMuted(program.muted);
        audio_->setVolumes(program.musicVolume, program.effectsVolume);
    }
}

void DesktopGame::vibrate(int ms) {
    if (input_ && !shooting_) input_->rumble(ms);
}

Object DesktopGame::focus(const Program& program) { return input_ ? input_->focus(program) : Object{}; }

// The audio device opens the first time the game is to be heard, once the window is open: not
// while muted (by --mute or the kept setting) nor for a screenshot; the sounds playing then
// (the music) start from their beginning. Once open, muting plays on silently.
void DesktopGame::openAudio(const Program& program) {
    if (!audio_ && renderer_ && !program.muted && !shooting_) {
        audio_.emplace(soundDir_, loop_.soundPlan(), false, err_);
        audio_->setVolumes(program.musicVolume, program.effectsVolume);
    }
}

void DesktopGame::followWindow() {
    const Uint32 now = SDL_GetWindowFlags(sdl_->window);
    if ((now & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    SDL_GetWindowPosition(sdl_->window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(sdl_->window, &windowed_.width, &windowed_.height);
}

void DesktopGame::keepWindow() {
    if (shooting_) return;
    followWindow();
    WindowGeometry left = windowed_;
    left.fullscreen = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
    loop_.settings().keepWindow(left, err_);
}

}  // namespace wr::sdl
