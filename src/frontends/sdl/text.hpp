#pragma once
// Label text in the DejaVu Sans font (Debian's fonts-dejavu-core), rendered at the pixel
// size it is drawn at. Each label keeps its texture until its text, size or colour changes.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace wr::sdl {

// Where the font is: $WHISKER_RUN_FONT when it names a readable TrueType or OpenType file,
// else the first of the usual places of fonts-dejavu-core that exists. A WHISKER_RUN_FONT
// that cannot be used is named, with the reason and the fallback, in one line on `err`.
std::optional<std::filesystem::path> findFont(std::ostream& err = std::cerr);

// The same with the variable's value (null or empty when unset) and the places to fall back on.
std::optional<std::filesystem::path> findFont(const char* chosen, std::span<const std::filesystem::path> fallbacks,
                                              std::ostream& err);

class Text {
public:
    Text(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    struct Drawn {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
    };
    // The texture of `text` for the label `id`, wrapped at `wrapWidth` pixels (0 = one line).
    Drawn get(std::uint64_t id, const std::string& text, int pixelSize, SDL_Color color, int wrapWidth, int align);
    void endFrame();

private:
    TTF_Font* font(int pixelSize);

    struct Entry {
        std::string text;
        int size = 0;
        std::uint32_t color = 0;
        int wrap = 0;
        int align = 0;
        Drawn drawn;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::uint64_t, Entry> labels_;
    std::uint64_t frame_ = 0;
};

}  // namespace wr::sdl
