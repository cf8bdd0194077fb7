/*
 * Finds a font file and renders labels with it, keeping one texture per label id. A label is
 * rendered again only when its text or look changes, and callers must ask for it in each frame
 * they draw it, because endFrame drops labels that go unused.
 */
#include "platform/sdl/text.hpp"

#include <cstdlib>

namespace wr::sdl {

std::optional<std::filesystem::path> findFont() {
    // A non-empty variable wins over the list and is returned without checking that the file
    // exists.
    if (const char* env = std::getenv("WHISKER_RUN_FONT"); env && *env) return std::filesystem::path(env);
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}) {
        // With an error code, exists reports failure as false and doesn't throw, so the search
        // moves on.
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return std::filesystem::path(p);
    }
    return std::nullopt;
}

Text::Text(SDL_Renderer* renderer, std::filesystem::path fontFile) : renderer_(renderer), fontFile_(std::move(fontFile)) {}

// Must run while the SDL renderer and SDL_ttf are still up, since both own what is released here.
Text::~Text() {
    for (auto& [id, e] : labels_) SDL_DestroyTexture(e.drawn.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* Text::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    // A failed open is stored as null too, so that size isn't tried again each frame.
    fonts_[pixelSize] = f;
    return f;
}

Text::Drawn Text::get(std::uint64_t id, const std::string& text, int pixelSize, SDL_Color color, int wrapWidth, int align) {
    const std::uint32_t packed = (std::uint32_t{color.r} << 24u) | (std::uint32_t{color.g} << 16u) |
                                 (std::uint32_t{color.b} << 8u) | color.a;
    Entry& e = labels_[id];
    e.lastUsed = frame_;
    if (e.drawn.texture && e.text == text && e.size == pixelSize && e.color == packed && e.wrap == wrapWidth &&
        e.align == align) {
        return e.drawn;
    }
    SDL_DestroyTexture(e.drawn.texture);
    e.drawn = {};
    e.text = text;
    e.size = pixelSize;
    e.color = packed;
    e.wrap = wrapWidth;
    e.align = align;
    // Returns a null texture of size 0, which callers skip.
    if (text.empty() || pixelSize <= 0) return e.drawn;
    TTF_Font* f = font(pixelSize);
    if (!f) return e.drawn;
    // Labels of one size share a font, so the alignment is set before each rendering.
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<std::uint32_t>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), color);
    if (!s) return e.drawn;
    e.drawn.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.drawn.w = s->w;
    e.drawn.h = s->h;
    SDL_FreeSurface(s);
    return e.drawn;
}

void Text::endFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label drawn in frame 10 gives 1, 2, then 3 at the following calls, so it goes at the
        // end of frame 12.
        if (frame_ - it->second.lastUsed > 2) {
            SDL_DestroyTexture(it->second.drawn.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace wr::sdl
