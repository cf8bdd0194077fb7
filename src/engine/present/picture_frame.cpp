/*
 * Reads a picture's natural size and optional slice border from its <svg> start tag by plain text
 * search, without an XML parser. The file reader passes the head of the file to the text version,
 * which finds the tag, looks up attributes in it and turns their values into numbers. A picture
 * without a usable size yields nullopt, while a bad border only leaves the default of no border.
 */
#include "engine/present/picture_frame.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace wr {

namespace {

// The value of attribute `name` in the start tag `tag`, or nullopt.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    // A hit counts only as a whole attribute name: after white space and followed by an equals
    // sign. Looking for width thus passes over stroke-width and goes on to the next hit.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool startsWord =
            at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (!startsWord || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, end - p - 1);
    }
    return std::nullopt;
}

// The numbers of a list split by spaces or commas; nullopt when anything else is in it.
std::optional<std::vector<float>> numbers(std::string_view text) {
    std::vector<float> out;
    std::size_t p = 0;
    while (true) {
        while (p < text.size() && (text[p] == ' ' || text[p] == ',')) ++p;
        // Empty text gives an empty list, not nullopt, so callers check the count as well.
        if (p >= text.size()) return out;
        // One number: strtof on a copy of it (the browser build's library has no float from_chars).
        std::size_t stop = p;
        while (stop < text.size() && text[stop] != ' ' && text[stop] != ',') ++stop;
        // The copy also gives strtof the terminating zero that a string_view lacks.
        const std::string item(text.substr(p, stop - p));
        char* end = nullptr;
        const float v = std::strtof(item.c_str(), &end);
        // The whole item must be used up: "12" passes, "12px" stops at the p and fails the list.
        if (end != item.c_str() + item.size()) return std::nullopt;
        out.push_back(v);
        p = stop;
    }
}

// A length such as "512" or "512px".
std::optional<float> length(std::string_view text) {
    // Other units, such as "100%", are refused by `numbers`.
    if (text.ends_with("px")) text.remove_suffix(2);
    const auto v = numbers(text);
    if (!v || v->size() != 1) return std::nullopt;
    return (*v)[0];
}

}  // namespace

std::optional<PictureFrame> pictureFrameOf(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open + 4, close - open - 4);

    PictureFrame frame;
    if (const auto box = attribute(tag, "viewBox")) {
        // Only the last two numbers matter: "0 0 512 256" gives 512 x 256, wherever the box
        // starts.
        if (const auto v = numbers(*box); v && v->size() == 4) frame.natural = {(*v)[2], (*v)[3]};
    }
    // Reached when the viewBox is absent, malformed or without area; width and height must then
    // both be readable.
    if (frame.natural.x <= 0 || frame.natural.y <= 0) {
        const auto w = attribute(tag, "width");
        const auto h = attribute(tag, "height");
        const auto wv = w ? length(*w) : std::nullopt;
        const auto hv = h ? length(*h) : std::nullopt;
        if (!wv || !hv) return std::nullopt;
        frame.natural = {*wv, *hv};
    }
    if (frame.natural.x <= 0 || frame.natural.y <= 0) return std::nullopt;

    if (const auto slice = attribute(tag, "data-slice")) {
        const auto v = numbers(*slice);
        if (v && v->size() == 4) {
            const SliceBorder b{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
            // Strictly less, so that some middle is left to stretch: on a width of 100, borders of
            // 50 and 50 are refused.
            const bool fits = b.left >= 0 && b.top >= 0 && b.right >= 0 && b.bottom >= 0 &&
                              b.left + b.right < frame.natural.x && b.top + b.bottom < frame.natural.y;
            if (fits) frame.slice = b;
        }
    }
    return frame;
}

std::optional<PictureFrame> readPictureFrame(const std::filesystem::path& svgFile) {
    // The <svg> start tag comes first in every picture of ours, after a comment or two.
    std::ifstream in(svgFile, std::ios::binary);
    if (!in) return std::nullopt;
    // The start tag must end within these 4096 bytes, or no frame is found.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A shorter file sets the stream's fail state, but gcount still tells how much arrived; the
    // unused zeros are cut off.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return pictureFrameOf(head);
}

}  // namespace wr
