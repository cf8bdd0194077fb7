#pragma once
// The game in a desktop window: the game loop (engine/session/game_loop.hpp) and its host,
// SDL's window, renderer, audio and input. The loop looks at the picture whenever the window
// wakes it (a press shows pressed at once) and draws it again every 5 s at rest, in case the
// window lost its content unsaid.
//
// SDL starts only when the window opens, after the first frame ran (desktop.cpp), and all of
// it is let go, in the right order, before the loop. SDL's events are turned into the game's
// terms here: the front end's own keys (F7 less motion, F8 sound, F11 full screen), a window
// that lost its content (drawn again), the window's close; the rest goes through Input.

#include <SDL.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "engine/base/math.hpp"
#include "engine/present/draw_list.hpp"
#include "engine/present/screen.hpp"
#include "engine/present/sound_plan.hpp"
#include "engine/runtime/object.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/session/game_loop.hpp"
#include "engine/session/host.hpp"
#include "frontends/sdl/audio.hpp"
#include "frontends/sdl/input.hpp"
#include "frontends/sdl/renderer.hpp"

namespace wr::sdl {

class TimingMarks;

class DesktopGame final : private Host {
public:
    // `settings` (settings.json), `marks` and `err` must outlive it. A screenshot's game
    // (`shooting`) draws in software, opens no audio and keeps no window.
    DesktopGame(SaveSlot& settings, const TimingMarks& marks, std::filesystem::path soundDir, bool shooting,
                std::ostream& err);
    ~DesktopGame() override;
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    GameLoop& loop() { return loop_; }

    // Once the loop's game started: starts SDL and opens the window where it was left (the
    // loop's settings), in full screen or not as `fullscreenOption` (--fullscreen,
    // --windowed) says; a screenshot's window is 1280 x 720 whatever was kept. False after
    // one line when it cannot (no display, SDL or its window failing).
    bool open(std::optional<bool> fullscreenOption, const std::filesystem::path& artDir,
              const std::filesystem::path& fontFile);
    // Once open: draws the game as it is now and saves the picture as a PNG; false after one
    // line when it cannot.
    bool screenshot(const std::filesystem::path& file);
    // Once open: runs the loop until the window is closed or the game quits, then keeps the
    // window's place, size and full screen for the next start.
    void run();

private:
    struct Sdl;

    // The loop's host.
    double nowMs() override;
    OutputSize outputSize() override;
    void draw(const DrawList& list, const Letterbox& box) override;
    void playSounds(const SoundPlan::Decisions& decisions) override;
    void applySettings(const Program& program) override;
    Object focus(const Program& program) override;
    // On every gamepad that can rumble.
    void vibrate(int ms) override;

    // False for the window's close.
    bool handle(const SDL_Event& e, Vec2 windowSize, Vec2 outputSize);
    void openAudio(const Program& program);
    void followWindow();
    void keepWindow();

    const TimingMarks& marks_;
    std::filesystem::path soundDir_;
    bool shooting_;
    std::ostream& err_;
    GameLoop loop_;
    // What follows is SDL's and goes first: the input and the audio refer to the loop's.
    std::unique_ptr<Sdl> sdl_;
    std::optional<Renderer> renderer_;
    std::optional<Audio> audio_;
    std::optional<Input> input_;
    // The window's place and size as a window, followed while it is one, kept at the exit.
    WindowGeometry windowed_;
    bool presented_ = false;
};

}  // namespace wr::sdl
