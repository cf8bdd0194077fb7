/*
 * Paints a draw list with SDL, in list order, so later items cover earlier ones. Positions and
 * sizes arrive in the page's logical units and go through box_ to output pixels, so draw sets box_
 * before paint or any helper uses it. Pictures are drawn whole, cut in nine slices or partly
 * filled; texts, focus rings and marks have helpers of their own. The picture and text caches are
 * told of the frame's end once everything is drawn. Showing the finished frame is left to the
 * caller.
 */
#include "frontends/sdl/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/present/marks.hpp"
#include "engine/present/nine_slice.hpp"

namespace wr::sdl {

namespace {

SDL_Color sdlColor(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Both caches get the same SDL renderer that draws, since a texture can be used only with the
// renderer that made it.
Renderer::Renderer(SDL_Renderer* renderer, const std::filesystem::path& artDir, const std::filesystem::path& fontFile,
                   std::ostream& err)
    : renderer_(renderer), pictures_(renderer, artDir, err), text_(renderer, fontFile) {}

// Only the position goes through the box's mapping; a size just takes the scale, so 100 units at
// scale 1.5 are 150 pixels.
SDL_FRect Renderer::toOutput(float x, float y, float w, float h) const {
    const Vec2 p = box_.toOutput({x, y});
    return {p.x, p.y, w * box_.scale, h * box_.scale};
}

// Draws the picture stretched over `dest`, or the part of it that `fill` (0 to 1) leaves visible.
// The filled part is cut from the picture, not squeezed into a smaller box.
void Renderer::drawPicture(const std::string& name, SDL_FRect dest, SDL_Color tint, float fill, int fillMethod) {
    // Rounded as picturesOf does it, or the surfaces rasterised ahead would not match the size
    // asked for here.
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
    // The tint stays on the cached texture, which other items of the same name and size share, so
    // it is set before each use.
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const auto method = static_cast<FillMethod>(fillMethod);
    if (method == FillMethod::None || fill >= 1.0f) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dest);
        return;
    }
    if (fill <= 0.0f) return;
    if (method == FillMethod::Vertical) {  // filled from the bottom
        // Source and destination are cut alike. With h 100 and fill 0.25, the source is the bottom
        // 25 rows from row 75, drawn in the lowest quarter of the box.
        const int srcH = static_cast<int>(std::lround(static_cast<float>(h) * fill));
        const SDL_Rect src{0, h - srcH, w, srcH};
        const SDL_FRect d{dest.x, dest.y + dest.h * (1.0f - fill), dest.w, dest.h * fill};
        SDL_RenderCopyF(renderer_, t, &src, &d);
        return;
    }
    if (method == FillMethod::Horizontal) {  // filled from the left
        // With w 200 and fill 0.5, the left 100 columns go to the left half of the box.
        const int srcW = static_cast<int>(std::lround(static_cast<float>(w) * fill));
        const SDL_Rect src{0, 0, srcW, h};
        const SDL_FRect d{dest.x, dest.y, dest.w * fill, dest.h};
        SDL_RenderCopyF(renderer_, t, &src, &d);
        return;
    }
    // Radial: a clockwise sweep from the top, as a fan of triangles.
    constexpr int kSegments = 48;
    // Steps in proportion to the sweep: a quarter takes 12 of the 48. At least one, as the loop
    // below divides by it.
    const int segments = std::max(1, static_cast<int>(std::ceil(kSegments * fill)));
    std::vector<SDL_Vertex> v;
    v.reserve(static_cast<std::size_t>(segments + 2));
    // SDL_RenderGeometry takes its colour from the vertices and ignores the texture's own tint, so
    // the tint is given again here.
    const SDL_Color c = tint;
    const float cx = dest.x + dest.w * 0.5f;
    const float cy = dest.y + dest.h * 0.5f;
    // Vertex 0 is the centre, shared by all triangles of the fan.
    v.push_back({{cx, cy}, c, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * fill * static_cast<float>(i) / static_cast<float>(segments);
        // A square around the circle, so the corners of the picture are swept too.
        const float sx = std::sin(a);
        // The angle starts at the top and y grows downwards, so sin for x and minus cos for y turn
        // clockwise.
        const float sy = -std::cos(a);
        // Stretches the direction until it meets the square's edge. At 45 degrees both parts are
        // about 0.707, k is about 1.414, and the point lands on the top right corner (1, 0). Sine
        // and cosine are never both 0, so the division holds.
        const float k = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
        const float u = 0.5f + 0.5f * sx * k;
        const float t2 = 0.5f + 0.5f * sy * k;
        v.push_back({{dest.x + dest.w * u, dest.y + dest.h * t2}, c, {u, t2}});
    }
    std::vector<int> idx;
    // The rim has segments + 1 points at indices 1 to segments + 1, so i + 1 stays within the
    // vertices on the last turn.
    for (int i = 1; i <= segments; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// False when the picture has no slice border, no area or no texture; nothing is drawn then and
// paint draws it whole instead.
bool Renderer::drawSliced(const std::string& name, const ScreenRect& rect, SDL_Color tint) {
    const PictureFrame* frame = pictures_.frame(name);
    if (!frame || !frame->slice || rect.w <= 0 || rect.h <= 0) return false;
    const NineSlice slices = nineSlice(rect, frame->natural, *frame->slice);
    // The whole picture at the size its corners are drawn at; the pieces are cut from it.
    const int w = static_cast<int>(std::lround(frame->natural.x * slices.scale * box_.scale));
    const int h = static_cast<int>(std::lround(frame->natural.y * slices.scale * box_.scale));
    SDL_Texture* t = pictures_.get(name, w, h);
    if (!t) return false;
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    // Texture pixels per unit of the picture's own size, taken from the rounded w. With a natural
    // width of 100 and w 151, the edge at 100 falls exactly on 151, the texture's end.
    const float kx = static_cast<float>(w) / frame->natural.x;
    const float ky = static_cast<float>(h) / frame->natural.y;
    for (const SlicePiece& p : slices.pieces) {
        // Edges on whole pixels, so that neighbouring pieces meet without a seam.
        const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
        // Widths are differences of rounded edges, not rounded widths. Edges at 10.4 and 20.6 give
        // 10 and 21, so 11 pixels, where rounding the width 10.2 would lose one and leave a gap
        // before the next piece.
        const SDL_Rect src{px(p.source.x * kx), px(p.source.y * ky),
                           px((p.source.x + p.source.w) * kx) - px(p.source.x * kx),
                           px((p.source.y + p.source.h) * ky) - px(p.source.y * ky)};
        const Vec2 a = box_.toOutput({p.dest.x, p.dest.y});
        const Vec2 b = box_.toOutput({p.dest.x + p.dest.w, p.dest.y + p.dest.h});
        const SDL_FRect dest{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x),
                             std::round(b.y) - std::round(a.y)};
        // A piece may round to nothing in a small box.
        if (src.w <= 0 || src.h <= 0 || dest.w <= 0 || dest.h <= 0) continue;
        SDL_RenderCopyF(renderer_, t, &src, &dest);
    }
    return true;
}

void Renderer::drawText(const DrawItem& item) {
    // The font size is in output pixels, so text is made at the size it is shown and not
    // stretched.
    const auto size = static_cast<int>(std::lround(item.size * box_.scale));
    const int align = item.align == Align::Left ? 0 : (item.align == Align::Center ? 1 : 2);
    const SDL_FRect box = toOutput(item.rect.x, item.rect.y, item.rect.w, item.rect.h);
    // A wrap width of 0 stands for an item that does not wrap.
    const Text::Drawn d =
        text_.get(item.id, item.text, size, sdlColor(item.color), item.wrap ? static_cast<int>(box.w) : 0, align);
    if (!d.texture) return;
    const auto w = static_cast<float>(d.w);
    const auto h = static_cast<float>(d.h);
    float x = box.x;  // left aligned; a box of no width is a centre point
    // In a box of width 0 at x 300, a centred text 80 wide runs from 260 to 340.
    if (align == 1) x = box.x + (box.w - w) * 0.5f;
    if (align == 2) x = box.x + box.w - w;
    // Centred vertically whatever the alignment; a text taller than its box sticks out equally
    // above and below.
    const SDL_FRect dest{x, box.y + (box.h - h) * 0.5f, w, h};
    SDL_RenderCopyF(renderer_, d.texture, nullptr, &dest);
}

void Renderer::drawFocus(const DrawItem& item) {
    // A ring just outside the button: a dark band under a bright one, seen on light and dark
    // pictures alike.
    const auto ring = [&](float out, float width, Color c) {
        const ScreenRect& r = item.rect;
        const float x0 = r.x - out, y0 = r.y - out, x1 = r.x + r.w + out, y1 = r.y + r.h + out;
        const SDL_FRect sides[4] = {toOutput(x0, y0, x1 - x0, width), toOutput(x0, y1 - width, x1 - x0, width),
                                    toOutput(x0, y0, width, y1 - y0), toOutput(x1 - width, y0, width, y1 - y0)};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectsF(renderer_, sides, 4);
    };
    // The dark band covers 10 units outward from the button's edge. The bright one covers 2 to 8,
    // so 2 units of dark remain on each side of it.
    ring(10.0f, 10.0f, Color{20, 20, 28, 200});
    ring(8.0f, 6.0f, item.color);
}

void Renderer::drawMark(const DrawItem& item) {
    const MarkLook look = markLook(item.mark, item.rect);
    const ScreenRect& r = look.box;
    for (const MarkBand& band : look.bands) {
        SDL_SetRenderDrawColor(renderer_, band.color.r, band.color.g, band.color.b, band.color.a);
        const float in = band.inset;
        const float w = band.width;
        if (look.shape == MarkShape::Square) {
            const float x0 = r.x + in, y0 = r.y + in, x1 = r.x + r.w - in, y1 = r.y + r.h - in;
            // The upright sides start below the top bar and end above the bottom one, so a
            // see-through colour is not laid twice at the corners.
            const SDL_FRect sides[4] = {toOutput(x0, y0, x1 - x0, w), toOutput(x0, y1 - w, x1 - x0, w),
                                        toOutput(x0, y0 + w, w, y1 - y0 - 2 * w),
                                        toOutput(x1 - w, y0 + w, w, y1 - y0 - 2 * w)};
            SDL_RenderFillRectsF(renderer_, sides, 4);
            continue;
        }
        // A ring as a strip of triangles between its outer and inner circle.
        constexpr int kSegments = 48;
        const SDL_FRect centre = toOutput(r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0, 0);
        // Radii come from the box's width alone. A width of 100, inset 5 and band 10 give 45 and
        // 35 before scaling.
        const float outer = (r.w * 0.5f - in) * box_.scale;
        const float inner = (r.w * 0.5f - in - w) * box_.scale;
        // A band that reaches the centre has no inner circle and is left out.
        if (inner <= 0) continue;
        const SDL_Color c{band.color.r, band.color.g, band.color.b, band.color.a};
        std::vector<SDL_Vertex> vertices;
        vertices.reserve(kSegments * 6);
        const auto at = [&](int i, float radius) {
            const double angle = 2.0 * std::numbers::pi * i / kSegments;
            return SDL_Vertex{{centre.x + radius * static_cast<float>(std::cos(angle)),
                               centre.y + radius * static_cast<float>(std::sin(angle))},
                              c,
                              {0, 0}};
        };
        // Each step makes a four-cornered piece of the ring from two triangles, six vertices. The
        // last step ends at a full turn and so closes the ring.
        for (int i = 0; i < kSegments; ++i) {
            const SDL_Vertex a = at(i, outer), b = at(i + 1, outer), ca = at(i, inner), cb = at(i + 1, inner);
            vertices.insert(vertices.end(), {a, b, ca, b, cb, ca});
        }
        // Without an index list SDL takes the vertices three by three, and without a texture it
        // uses their colour alone.
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    }
}

// Measures the output anew on each call, so a resized window is fitted at once.
void Renderer::draw(const Program& program, const std::vector<Object>& held, Object focus) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    buildDrawList(program, held, list_, focus);
    draw(list_, Letterbox::fit(static_cast<float>(w), static_cast<float>(h)));
}

void Renderer::draw(const DrawList& list, const Letterbox& box) {
    box_ = box;
    paint(list);
}

void Renderer::paint(const DrawList& list) {
    // Clears the whole output, so the bars around the page are black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect page = toOutput(0, 0, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawColor(renderer_, list.background.r, list.background.g, list.background.b, 255);
    SDL_RenderFillRectF(renderer_, &page);

    // Keeps items that reach past the page from showing in the bars.
    const SDL_Rect clip{static_cast<int>(page.x), static_cast<int>(page.y), static_cast<int>(std::ceil(page.w)),
                        static_cast<int>(std::ceil(page.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    // Needed for the plain fills: focus rings, marks and the box for a missing picture can be
    // see-through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text) {
            drawText(item);
        } else if (item.kind == DrawItem::Kind::Focus) {
            drawFocus(item);
        } else if (item.kind == DrawItem::Kind::Mark) {
            // Partly filled pictures skip the nine slices, since only drawPicture can cut by
            // `fill`.
            drawMark(item);
        } else if (item.fillMethod != FillMethod::None && item.fill < 1.0f) {
            drawPicture(item.picture, toOutput(item.rect.x, item.rect.y, item.rect.w, item.rect.h), sdlColor(item.tint),
                        item.fill, static_cast<int>(item.fillMethod));
        } else if (!drawSliced(item.picture, item.rect, sdlColor(item.tint))) {
            drawPicture(item.picture, toOutput(item.rect.x, item.rect.y, item.rect.w, item.rect.h), sdlColor(item.tint),
                        item.fill, static_cast<int>(item.fillMethod));
        }
    }
    // The clip stays on the SDL renderer until changed, so it is lifted for whatever is drawn
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Comes after the last item, because it may destroy textures that have gone unused.
    pictures_.endFrame();
    text_.endFrame();
}

}  // namespace wr::sdl
