#pragma once
// What a front end needs to know of a picture before drawing it: its own size and, for a
// picture drawn as nine slices (nine_slice.hpp), its fixed border. Read from the start tag of
// the picture's SVG text.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/present/nine_slice.hpp"

namespace wr {

struct PictureFrame {
    Vec2 natural;                      // the viewBox's size (else width and height)
    std::optional<SliceBorder> slice;  // from data-slice="l t r b", when it fits the picture
};

// The frame of the SVG document `svg`; nullopt when it has no <svg> tag with a usable size.
// A data-slice that is not four numbers from 0 whose two borders of each axis leave some
// middle of the picture is ignored (the picture is drawn stretched).
std::optional<PictureFrame> pictureFrameOf(std::string_view svg);

}  // namespace wr

namespace wr {

// The frame of the picture file `svgFile` (its start is read); nullopt when it cannot be read.
std::optional<PictureFrame> readPictureFrame(const std::filesystem::path& svgFile);

}  // namespace wr
