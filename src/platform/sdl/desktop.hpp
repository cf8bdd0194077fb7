#pragma once
// The desktop front end: a resizable window showing the logical 1280 x 720 page letterboxed,
// the simulation stepping at a fixed 60 Hz in the same frame order as the headless driver,
// art, text, sound, mouse, touch and keyboard.
//
//   whisker-run [--fullscreen | --windowed] [--mute] [--save-dir DIR] [--data DIR] [--scene N]
//               [--seed N] [--screenshot FILE --frames N]
//
// F8 turns the sound off and on (remembered in settings.json beside the save); F11 switches
// between window and full screen.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace wr {
struct GameDefinition;
}

namespace wr::sdl {

struct DesktopPaths {
    std::filesystem::path data;    // scenes, templates and art
    std::filesystem::path sounds;  // the generated sounds
};

// Runs the game in a window until it is closed; returns the exit status.
int desktopMain(const std::vector<std::string>& args, const GameDefinition& game, const DesktopPaths& paths,
                std::ostream& out, std::ostream& err);

}  // namespace wr::sdl
