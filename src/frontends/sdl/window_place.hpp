#pragma once
// Where the desktop window opens: as it was left (settings.json's window keys), unless the
// kept place is off every display, the kept size is not a usable one, or the command line
// says otherwise. A pure decision on plain numbers, so that the cases can be tried without a
// screen; the desktop asks SDL for the displays.

#include <optional>
#include <span>

#include "engine/save/player_settings.hpp"

namespace wr::sdl {

// A display's bounds in screen coordinates (SDL_GetDisplayBounds).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;
    // The kept position was not used: the window is centred on the first display (at x, y),
    // or, with no display known, left to SDL to centre.
    bool centred = true;

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    // The smallest window the game allows (its minimum size) and the largest size taken back.
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 180;
    static constexpr int kMaxSide = 16384;
};

// `fullscreenOption` is --fullscreen (true) or --windowed (false); without either the kept
// full screen holds. A kept position is used when the band along the window's top edge (its
// top 32 pixels, where a player grabs it) lies within one display's height and shows at
// least 64 pixels of its width there (the whole width of a narrower window). A kept size
// outside kMin..kMaxSide gives the default size. The size and full screen never depend on
// the displays.
WindowPlace placeWindow(const std::optional<WindowGeometry>& kept, std::optional<bool> fullscreenOption,
                        std::span<const ScreenArea> displays);

}  // namespace wr::sdl
