#pragma once
// Pictures from the SVG files of the art folder, rasterised at the size they are drawn, so
// they stay crisp at any window size. Textures not drawn for a while are let go.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace wr::sdl {

class Pictures {
public:
    Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, std::ostream& err);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture `name` (data/art/NAME.svg) as a texture of w x h pixels; null when the file
    // is missing or unreadable (said once).
    SDL_Texture* get(const std::string& name, int w, int h);
    // Called once per drawn frame: lets go of textures not used for a few seconds.
    void endFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    std::ostream& err_;
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    std::set<std::string> missing_;
    std::uint64_t frame_ = 0;
};

}  // namespace wr::sdl
