#pragma once
// The desktop front end: a resizable window showing the logical 1280 x 720 page letterboxed,
// the simulation stepping at a fixed 60 Hz in the same frame order as the headless driver,
// art, text, sound, mouse, touch, keyboard and gamepads. The window is drawn only when what it
// shows changes, and the loop sleeps between frames until input or the next frame wakes it
// (desktop_game.hpp). WHISKER_RUN_TIMING=1 prints the start-up's steps and, at exit, the
// frames run and drawn (timing_marks.hpp).
//
//   whisker-run [--fullscreen | --windowed] [--mute] [--save-dir DIR] [--data DIR] [--scene N]
//               [--seed N] [--record FILE] [--screenshot FILE --frames N [--script SCRIPT]]
//
// With --record every frame's input goes to FILE (replay.hpp) until the game ends, and the
// state it ended in is printed on the output stream, as `--headless --replay FILE` prints it.
//
// F8 turns the sound off and on (remembered in settings.json beside the save); F11 switches
// between window and full screen. The window's place, size and full screen are kept in the
// same settings.json at exit and restored at the next start (window_place.hpp). What the
// command line cannot honour is refused before this runs (engine/session/command_line.hpp);
// a scene the data lacks, a recording or a font that cannot be had end with one line and
// status 2; no display (SDL falling back to drawing offscreen without SDL_VIDEODRIVER asking
// for it) with one line and status 1. No audio device is opened while the game is muted.

#include <filesystem>
#include <iosfwd>

namespace wr {
struct CommandLine;
struct GameDefinition;
}  // namespace wr

namespace wr::sdl {

struct DesktopPaths {
    std::filesystem::path data;    // scenes, templates and art
    std::filesystem::path sounds;  // the generated sounds
};

// Runs the game in a window, as the command line (read in the window's mode) asks, until it is
// closed; returns the exit status.
int desktopMain(const CommandLine& line, const GameDefinition& game, const DesktopPaths& paths, std::ostream& out,
                std::ostream& err);

}  // namespace wr::sdl
