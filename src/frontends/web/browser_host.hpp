#pragma once
// What the browser page does for the game: draw into its canvas and play sound. The web
// front end calls it; the page's JavaScript implements it (js_host.cpp forwards each call),
// and tests record the calls instead.
//
// Drawing: beginFrame gives the letterbox (device pixels per logical pixel and the page's
// offset in the canvas) and the page's background; every later coordinate is in logical page
// pixels of the 1280 x 720 page. Colours are 0..255 with alpha.

#include <string>

#include "engine/present/draw_list.hpp"
#include "engine/present/screen.hpp"

namespace wr::web {

class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    virtual void beginFrame(const Letterbox& box, Color background) = 0;
    virtual void picture(const DrawItem& item) = 0;
    // One piece of a picture drawn as nine slices (nine_slice.hpp): the whole picture is
    // rasterised at `raster` (logical pixels), `source` is cut from it (in the same units) and
    // drawn into `dest`, with the item's tint.
    virtual void picturePiece(const DrawItem& item, Vec2 raster, const ScreenRect& source, const ScreenRect& dest) = 0;
    virtual void text(const DrawItem& item) = 0;
    // One band of a hazard's or pickup's mark (marks.hpp): `shape` 0 a square frame, 1 a ring,
    // round the square `box`, `inset` within its edge and `width` wide.
    virtual void markBand(int shape, const ScreenRect& box, float inset, float width, Color color) = 0;
    virtual void endFrame() = 0;

    // One channel per sound object; a start plays the clip from its beginning, replacing what
    // the channel played. Muted, everything runs on at zero volume.
    virtual void soundStart(int channel, const std::string& clip, bool loop, float volume) = 0;
    virtual void soundStop(int channel) = 0;
    virtual void soundVolume(int channel, float volume) = 0;
    virtual void setMuted(bool muted) = 0;
    // The player's volumes in percent: `music` for the looped sounds, `effects` for the rest.
    virtual void setVolumes(int music, int effects) = 0;
    // A pulse of the device's vibration (a phone's), where it has one.
    virtual void vibrate(int ms) = 0;
};

}  // namespace wr::web
