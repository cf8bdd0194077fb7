/*
 * Turns the active objects of a program into SDL draw calls, one frame per call of draw. draw
 * first fits the logical page to the current window and keeps the result in box_, which the other
 * drawing methods rely on for positions and sizes. It then splits the objects into a world list
 * and an interface list, and both end up in drawPicture for images and in the text cache for
 * labels. Both caches count frames, so draw tells them when the frame is over.
 */
#include "platform/sdl/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/animator.hpp"
#include "platform/program.hpp"
#include "platform/scene_def.hpp"
#include "platform/ui.hpp"

namespace wr::sdl {

namespace {

SDL_Color sdlColor(Color c) { return {c.r, c.g, c.b, c.a}; }

// The generation fills the high half and the index the low half, so generation 2 at index 5 gives
// 0x200000005. An object that reuses an index under a new generation thus gets its own label
// entry.
std::uint64_t idOf(const Object& o) { return (std::uint64_t{o.generation()} << 32u) | o.index(); }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const std::filesystem::path& artDir, const std::filesystem::path& fontFile,
                   std::ostream& err)
    : renderer_(renderer), pictures_(renderer, artDir, err), text_(renderer, fontFile) {}

// The corner is mapped through the letterbox, offset included, while width and height are only
// scaled. box_ must already hold this frame's fit.
SDL_FRect Renderer::toOutput(float x, float y, float w, float h) const {
    const Vec2 p = box_.toOutput({x, y});
    return {p.x, p.y, w * box_.scale, h * box_.scale};
}

// `dest` is in output pixels. `fill` is the visible share from 0 to 1 and `fillMethod` is a
// FillMethod passed as an int.
void Renderer::drawPicture(const std::string& name, SDL_FRect dest, SDL_Color tint, float fill, int fillMethod) {
    const int w = static_cast<int>(std::lround(dest.w));
    const int h = static_cast<int>(std::lround(dest.h));
    SDL_Texture* t = pictures_.get(name, w, h);
    if (!t) {
        if (name.empty()) return;
        // A missing picture shows as a plain box, so the object is still seen.
        SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 160);
        SDL_RenderFillRectF(renderer_, &dest);
        return;
    }
    // The texture comes from a cache and keeps its modulation between draws, so both values are
    // set on each call; otherwise the tint of the last user would show.
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const auto method = static_cast<FillMethod>(fillMethod);
    if (method == FillMethod::None || fill >= 1.0f) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dest);
        return;
    }
    if (fill <= 0.0f) return;
    // Source and destination are cut by the same share, so the picture is uncovered and not
    // squeezed. With h = 100 and fill = 0.3, source rows 70 to 99 go to the lowest 30% of dest.
    if (method == FillMethod::Vertical) {  // filled from the bottom
        const int srcH = static_cast<int>(std::lround(static_cast<float>(h) * fill));
        const SDL_Rect src{0, h - srcH, w, srcH};
        const SDL_FRect d{dest.x, dest.y + dest.h * (1.0f - fill), dest.w, dest.h * fill};
        SDL_RenderCopyF(renderer_, t, &src, &d);
        return;
    }
    if (method == FillMethod::Horizontal) {  // filled from the left
        const int srcW = static_cast<int>(std::lround(static_cast<float>(w) * fill));
        const SDL_Rect src{0, 0, srcW, h};
        const SDL_FRect d{dest.x, dest.y, dest.w * fill, dest.h};
        SDL_RenderCopyF(renderer_, t, &src, &d);
        return;
    }
    // Radial: a clockwise sweep from the top, as a fan of triangles.
    constexpr int kSegments = 48;
    // Scales the triangle count with the sweep, so that none spans more than 7.5 degrees: fill
    // 0.25 gives 12 segments, and 0.01 still gives one.
    const int segments = std::max(1, static_cast<int>(std::ceil(kSegments * fill)));
    std::vector<SDL_Vertex> v;
    v.reserve(static_cast<std::size_t>(segments + 2));
    const SDL_Color c = tint;
    const float cx = dest.x + dest.w * 0.5f;
    const float cy = dest.y + dest.h * 0.5f;
    // Vertex 0 is the centre. The loop adds segments + 1 rim points, since both ends of the sweep
    // need one.
    v.push_back({{cx, cy}, c, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        // The angle starts at the top and grows clockwise, because output y points down and sy is
        // the negated cosine.
        const float a = 2.0f * std::numbers::pi_v<float> * fill * static_cast<float>(i) / static_cast<float>(segments);
        // A square around the circle, so the corners of the picture are swept too.
        const float sx = std::sin(a);
        const float sy = -std::cos(a);
        // Stretches the direction until its longer side is 1, which puts the point on the square's
        // edge. At 45 degrees sx = 0.707 and sy = -0.707, so k = 1.414 and (u, t2) = (1, 0), the
        // top right corner. Sine and cosine are never both zero, so the divisor isn't either.
        const float k = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
        const float u = 0.5f + 0.5f * sx * k;
        const float t2 = 0.5f + 0.5f * sy * k;
        v.push_back({{dest.x + dest.w * u, dest.y + dest.h * t2}, c, {u, t2}});
    }
    std::vector<int> idx;
    // Each triangle joins the centre to two neighbouring rim points; the last one uses index
    // segments + 1, the final vertex.
    for (int i = 1; i <= segments; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    // SDL_RenderGeometry ignores the texture's colour and alpha modulation, which is why the tint
    // travels in each vertex.
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Draws an object centred on its position. The definition is used unchecked, so callers must pass
// only objects that have one, as draw does.
void Renderer::drawWorldObject(const Object& o, Vec3 camera) {
    const ObjectDef* def = o.def();
    const Vec2 centre = worldToLogical(o.position(), camera);
    if (def->sprite || o.animator()) {
        // An animated object without a sprite definition has no size of its own and is drawn one
        // unit square.
        const Vec2 size = def->sprite ? def->sprite->size : Vec2{1, 1};
        const float w = size.x * kPixelsPerUnit;
        const float h = size.y * kPixelsPerUnit;
        const Color t = o.tint();
        drawPicture(o.picture(), toOutput(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h), {t.r, t.g, t.b, t.a}, 1.0f, 0);
    }
    if (const UiLabel* l = o.label(); l && def->label) {
        // The font size is scaled to output pixels, so the texture is copied at its own size and
        // never stretched. Wrap width 0 keeps the label on one line.
        const auto size = static_cast<int>(std::lround(def->label->size * box_.scale));
        const Text::Drawn d = text_.get(idOf(o), l->text, size, sdlColor(def->label->color), 0, 1);
        if (d.texture) {
            const Vec2 p = box_.toOutput(centre);
            const SDL_FRect dest{p.x - static_cast<float>(d.w) * 0.5f, p.y - static_cast<float>(d.h) * 0.5f,
                                 static_cast<float>(d.w), static_cast<float>(d.h)};
            SDL_RenderCopyF(renderer_, d.texture, nullptr, &dest);
        }
    }
}

// Needs an object whose definition has a rect. The image goes first, so the label lies on top of
// it.
void Renderer::drawUiObject(const Object& o, bool pressed) {
    const ObjectDef* def = o.def();
    const ScreenRect r = *def->rect;
    const SDL_FRect dest = toOutput(r.x, r.y, r.w, r.h);
    if (const UiImage* img = o.image(); img && img->enabled && def->image) {
        // An animator's current picture takes precedence over the one set on the image.
        std::string picture = o.animator() ? o.picture() : img->picture;
        SDL_Color tint = sdlColor(def->image->color);
        if (pressed && def->button) {
            if (!def->button->pressedPicture.empty()) {
                picture = def->button->pressedPicture;
            } else {
                // Without a pressed picture the button is darkened to three quarters, 200 becoming
                // 150. The products are computed as int, so they don't overflow Uint8.
                tint = {static_cast<Uint8>(tint.r * 3 / 4), static_cast<Uint8>(tint.g * 3 / 4), static_cast<Uint8>(tint.b * 3 / 4), tint.a};
            }
        }
        if (const UiButton* b = o.button(); b && !b->interactable) tint.a = static_cast<Uint8>(tint.a / 2);
        drawPicture(picture, dest, tint, img->fill(), static_cast<int>(def->image->fillMethod));
    }
    if (const UiLabel* l = o.label(); l && def->label) {
        const auto size = static_cast<int>(std::lround(def->label->size * box_.scale));
        // These numbers are handed on to SDL_ttf, which uses 0 for left, 1 for centre and 2 for
        // right.
        const int align = def->label->align == Align::Left ? 0 : (def->label->align == Align::Center ? 1 : 2);
        const Text::Drawn d = text_.get(idOf(o), l->text, size, sdlColor(def->label->color),
                                        static_cast<int>(dest.w), align);
        if (d.texture) {
            // The texture can be narrower than the rect, so it's aligned here as well: 100 pixels
            // of text in a 300 pixel rect start at 100 when centred and at 200 when right aligned.
            float x = dest.x;
            if (align == 1) x = dest.x + (dest.w - static_cast<float>(d.w)) * 0.5f;
            if (align == 2) x = dest.x + dest.w - static_cast<float>(d.w);
            const SDL_FRect t{x, dest.y + (dest.h - static_cast<float>(d.h)) * 0.5f, static_cast<float>(d.w),
                              static_cast<float>(d.h)};
            SDL_RenderCopyF(renderer_, d.texture, nullptr, &t);
        }
    }
}

void Renderer::draw(const Program& program, const std::vector<Object>& held) {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Fitted anew each frame, before any toOutput call, so a resized window takes effect at once.
    box_ = Letterbox::fit(static_cast<float>(outW), static_cast<float>(outH));

    const std::vector<Object> objects = program.objects();
    Vec3 camera{};
    Color background{40, 44, 52, 255};
    std::vector<std::pair<float, std::size_t>> world;
    std::vector<std::size_t> ui;
    bool cameraFound = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        const ObjectDef* def = o.def();
        if (!def || !o.active()) continue;
        // The first active camera in scene order wins; with none, the view stays at the origin
        // with the default background.
        if (def->camera && !cameraFound) {
            camera = o.position();
            background = def->camera->background;
            cameraFound = true;
        }
        // A rect makes an object part of the interface even if it also has a sprite, so nothing is
        // drawn twice.
        if (def->rect) {
            ui.push_back(i);
        } else if (def->sprite || o.animator() || def->label) {
            world.emplace_back(o.position().z, i);
        }
    }
    // Far first: a larger z lies further from the camera; ties keep scene order.
    std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // Clears the whole window to black, which leaves the bars beside the page black once the page
    // is filled.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect page = toOutput(0, 0, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRectF(renderer_, &page);

    const SDL_Rect clip{static_cast<int>(page.x), static_cast<int>(page.y), static_cast<int>(std::ceil(page.w)),
                        static_cast<int>(std::ceil(page.h))};
    // Keeps objects that reach past the page from being drawn over the bars.
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const auto& [z, i] : world) drawWorldObject(objects[i], camera);
    for (std::size_t i : ui) {
        const bool pressed = std::find(held.begin(), held.end(), objects[i]) != held.end();
        drawUiObject(objects[i], pressed);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    pictures_.endFrame();
    text_.endFrame();
}

}  // namespace wr::sdl
