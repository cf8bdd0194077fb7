/*
 * Draws SVG files into textures at exactly the size asked for and caches them by name, width and
 * height. get() marks a texture as used in the current frame, and endFrame(), to be called once
 * per frame, drops those left unused.
 */
#include "platform/sdl/pictures.hpp"

#include <SDL_image.h>

#include <ostream>

namespace wr::sdl {

namespace {
// As the sweep runs only every 60th frame, a texture goes 181 to 240 frames after its last use.
constexpr std::uint64_t kKeepFrames = 180;
}

Pictures::Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, std::ostream& err)
    : renderer_(renderer), artDir_(std::move(artDir)), err_(err) {}

Pictures::~Pictures() {
    for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
}

// The cache owns the texture, so callers should ask again each frame instead of keeping it.
SDL_Texture* Pictures::get(const std::string& name, int w, int h) {
    // Failures are kept by name alone, so one bad file is reported once, whatever sizes are asked
    // for.
    if (name.empty() || w <= 0 || h <= 0 || missing_.count(name)) return nullptr;
    const auto key = std::make_tuple(name, w, h);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const std::filesystem::path file = artDir_ / (name + ".svg");
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    // The SVG loader leaves the stream open, so it is closed here on success and failure alike.
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        err_ << "picture " << file.string() << " cannot be drawn: " << (rw ? IMG_GetError() : "no such file") << '\n';
        missing_.insert(name);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    cache_[key] = {texture, frame_};
    return texture;
}

void Pictures::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace wr::sdl
