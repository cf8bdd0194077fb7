#pragma once
// Pictures from the SVG files of the art folder, rasterised at the size they are drawn, so
// they stay crisp at any window size. Textures not drawn for a while are let go.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/present/draw_list.hpp"
#include "engine/present/picture_frame.hpp"
#include "engine/present/screen.hpp"

namespace wr::sdl {

// A picture at the pixel size it is drawn at.
struct PictureSize {
    std::string name;
    int w = 0;
    int h = 0;
    friend auto operator<=>(const PictureSize&, const PictureSize&) = default;
};

// The pictures of `list` at the sizes a page letterboxed as `box` draws them, each once.
std::vector<PictureSize> picturesOf(const DrawList& list, const Letterbox& box);

// Pictures rasterised ahead of need on worker threads: the first frame's, while the window
// and its renderer are still being made (rasterising the menu backdrop alone takes about as
// long as opening the window). Only surfaces are made here; textures are made by `Pictures`
// on the thread that draws. Needs no SDL start-up.
class PreparedPictures {
public:
    PreparedPictures(std::filesystem::path artDir, std::vector<PictureSize> wanted);
    ~PreparedPictures();  // waits for the workers, then frees what was not taken
    PreparedPictures(const PreparedPictures&) = delete;
    PreparedPictures& operator=(const PreparedPictures&) = delete;

    // The surface of `size` if it was asked for and could be drawn (waits for it), else
    // null; the caller owns it. Each is handed out once.
    SDL_Surface* take(const PictureSize& size);

private:
    struct Job {
        PictureSize size;
        std::shared_future<SDL_Surface*> surface;
        bool taken = false;
    };
    std::vector<Job> jobs_;
    std::vector<SDL_Thread*> threads_;
};

class Pictures {
public:
    Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, std::ostream& err);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture `name` (data/art/NAME.svg) as a texture of w x h pixels; null when the file
    // is missing or unreadable (said once).
    SDL_Texture* get(const std::string& name, int w, int h);
    // The picture's own size and nine-slice border, read once from its file; null when the
    // file is missing or has no usable size.
    const PictureFrame* frame(const std::string& name);
    // Called once per drawn frame: lets go of textures not used for a few seconds.
    void endFrame();
    // Pictures already rasterised for the coming frames; let go with `nullptr`.
    void usePrepared(std::unique_ptr<PreparedPictures> prepared) { prepared_ = std::move(prepared); }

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
    std::map<std::string, std::optional<PictureFrame>> frames_;
    std::uint64_t frame_ = 0;
    std::unique_ptr<PreparedPictures> prepared_;
};

}  // namespace wr::sdl
