/*
 * Settles full screen, then size, then position. The size comes first because the grab test and
 * the centring both work with the width and height the window will really have. A kept position
 * counts only together with a usable kept size, and the first display in the span on which it can
 * be grabbed ends the search; otherwise the window is centred on the first display.
 */
#include "frontends/sdl/window_place.hpp"

#include <algorithm>

namespace wr::sdl {

namespace {

constexpr int kGrabBand = 32;   // the top edge's band a player grabs the window by
constexpr int kGrabWidth = 64;  // how much of it must show

bool grabbable(int x, int y, int width, int height, const ScreenArea& d) {
    const int band = std::min(kGrabBand, height);
    if (y < d.y || y + band > d.y + d.height) return false;
    // In long long: a kept position near the ends of int must not overflow.
    const long long left = std::max<long long>(x, d.x);
    const long long right =
        std::min<long long>(static_cast<long long>(x) + width, static_cast<long long>(d.x) + d.width);
    // On a display 1920 wide at x 0, a window 1280 wide kept at x 1856 shows 1920 - 1856 = 64
    // pixels and passes; at 1857 it shows 63 and fails.
    return right - left >= std::min(kGrabWidth, width);
}

}  // namespace

WindowPlace placeWindow(const std::optional<WindowGeometry>& kept, std::optional<bool> fullscreenOption,
                        std::span<const ScreenArea> displays) {
    WindowPlace place;
    place.fullscreen = fullscreenOption.value_or(kept && kept->fullscreen);
    const bool sizeUsable = kept && kept->width >= WindowPlace::kMinWidth && kept->height >= WindowPlace::kMinHeight &&
                            kept->width <= WindowPlace::kMaxSide && kept->height <= WindowPlace::kMaxSide;
    if (sizeUsable) {
        place.width = kept->width;
        place.height = kept->height;
    }
    if (kept && sizeUsable) {
        for (const ScreenArea& d : displays) {
            if (grabbable(kept->x, kept->y, place.width, place.height, d)) {
                place.x = kept->x;
                place.y = kept->y;
                place.centred = false;
                return place;
            }
        }
    }
    if (!displays.empty()) {
        const ScreenArea& first = displays.front();
        // A window larger than the display gets a negative offset: 1280 on a display 1024 wide
        // starts 128 pixels left of it.
        place.x = first.x + (first.width - place.width) / 2;
        place.y = first.y + (first.height - place.height) / 2;
    }
    return place;
}

}  // namespace wr::sdl
