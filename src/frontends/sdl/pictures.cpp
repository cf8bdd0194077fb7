#include "frontends/sdl/pictures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#ifdef __linux__
#include <sched.h>
#endif

namespace wr::sdl {

namespace {
constexpr std::uint64_t kKeepFrames = 180;

// Null when the file is missing or unreadable; the reason is left in SDL's error.
SDL_Surface* rasterise(const std::filesystem::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        SDL_SetError("no such file");
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}

// The cores this process may run on (a `taskset` narrows them).
int usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return std::max(1, SDL_GetCPUCount());
}

// Runs `work` on a thread of its own, not waited for. An SDL thread: SDL keeps state for each
// thread (the text of its last error) that it frees only for the threads it started.
// Runs `work` on a thread of its own; null when no thread could be had (it ran here then).
SDL_Thread* started(const char* name, std::function<void()> work) {
    auto* job = new std::function<void()>(std::move(work));
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
            const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(data));
            (*run)();
            return 0;
        },
        name, job);
    if (!thread) {
        const std::unique_ptr<std::function<void()>> run(job);
        (*run)();
    }
    return thread;
}
}  // namespace

std::vector<PictureSize> picturesOf(const DrawList& list, const Letterbox& box) {
    std::vector<PictureSize> out;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Picture || item.picture.empty()) continue;
        // As Renderer::drawPicture rounds the box it draws into.
        PictureSize p{item.picture, static_cast<int>(std::lround(item.rect.w * box.scale)),
                      static_cast<int>(std::lround(item.rect.h * box.scale))};
        if (p.w > 0 && p.h > 0 && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
    }
    return out;
}

PreparedPictures::PreparedPictures(std::filesystem::path artDir, std::vector<PictureSize> wanted) {
    // The largest first, so that the longest job starts at once and the others share the
    // remaining workers.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const PictureSize& a, const PictureSize& b) { return a.w * a.h > b.w * b.h; });
    // One core is left to the thread that opens the window meanwhile.
    const std::size_t workers =
        std::min<std::size_t>(wanted.size(), static_cast<std::size_t>(std::clamp(usableCores() - 1, 1, 4)));
    std::vector<std::promise<SDL_Surface*>> promises(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        jobs_.push_back({wanted[i], promises[i].get_future().share()});
    }
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    auto shared = std::make_shared<std::vector<std::promise<SDL_Surface*>>>(std::move(promises));
    for (std::size_t t = 0; t < workers; ++t) {
        SDL_Thread* thread = started("wr-pictures", [artDir, wanted, next, shared] {
            for (std::size_t i = (*next)++; i < wanted.size(); i = (*next)++) {
                const PictureSize& p = wanted[i];
                (*shared)[i].set_value(rasterise(artDir / (p.name + ".svg"), p.w, p.h));
            }
        });
        if (thread) threads_.push_back(thread);
    }
}

PreparedPictures::~PreparedPictures() {
    // The workers are waited for: no thread of ours may outlive the window's start (a thread
    // still allocating while the process forks a helper or ends can hang it under the leak
    // checker). By the time the first frame is on screen they are done; only a window of
    // another size, which takes none of their work, waits for the rest.
    for (SDL_Thread* thread : threads_) SDL_WaitThread(thread, nullptr);
    for (Job& job : jobs_) {
        if (job.taken) continue;
        if (SDL_Surface* s = job.surface.get()) SDL_FreeSurface(s);
    }
}

SDL_Surface* PreparedPictures::take(const PictureSize& size) {
    for (Job& job : jobs_) {
        if (job.taken || job.size != size) continue;
        job.taken = true;
        return job.surface.get();
    }
    return nullptr;
}

Pictures::Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, std::ostream& err)
    : renderer_(renderer), artDir_(std::move(artDir)), err_(err) {}

Pictures::~Pictures() {
    for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* Pictures::get(const std::string& name, int w, int h) {
    if (name.empty() || w <= 0 || h <= 0 || missing_.count(name)) return nullptr;
    const auto key = std::make_tuple(name, w, h);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const std::filesystem::path file = artDir_ / (name + ".svg");
    SDL_Surface* surface = prepared_ ? prepared_->take({name, w, h}) : nullptr;
    if (!surface) surface = rasterise(file, w, h);
    if (!surface) {
        err_ << "picture " << file.string() << " cannot be drawn: " << IMG_GetError() << '\n';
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

const PictureFrame* Pictures::frame(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) it = frames_.emplace(name, readPictureFrame(artDir_ / (name + ".svg"))).first;
    return it->second ? &*it->second : nullptr;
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
