// The desktop renderer draws the focus ring round the focused button, just outside it, and
// nothing there without a focus.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "frontends/sdl/renderer.hpp"
#include "support/test_paths.hpp"

namespace wr::sdl {
namespace {

// A two-button page runs for one frame, is drawn into a memory surface by SDL's software renderer,
// and single pixels are read back to see where yellow lies. The surface has the page's own 1280 by
// 720 size, so the rects in the scene text serve directly as pixel positions.
TEST(FocusRing, IsDrawnRoundTheFocusedButtonOnly) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    Catalog catalog;
    const LoadReport r = loadCatalogFromText({{"page.json", R"({"scene": 0, "objects": [
        {"name": "Camera", "camera": {"background": "#000000"}},
        {"name": "Left", "rect": [200, 300, 200, 100], "button": {}},
        {"name": "Right", "rect": [800, 300, 200, 100], "button": {}}]})"}},
                                             {}, registry, catalog);
    ASSERT_TRUE(r.ok) << r.error;
    Program program(catalog, 1);
    program.frame({});

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
    std::ostringstream err;
    auto renderer =
        std::make_unique<Renderer>(sdlRenderer, std::string(wr::testing::kSourceDataDir) + "/art", "no-font.ttf", err);
    // RGBA32 puts the bytes in red, green, blue, alpha order on any machine. Rows are stepped by
    // pitch, which is in bytes, because a row may be padded.
    const auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    const auto ringAt = [&](int x, int y) {
        const SDL_Color c = pixel(x, y);
        return c.r > 200 && c.g > 170 && c.b < 120;  // the ring's yellow
    };

    // Left spans x 200 to 400 and y 300 to 400, so the four outer probes sit 5 pixels beyond its
    // edges; x 795 is likewise 5 pixels outside Right.
    renderer->draw(program, {}, program.findByName("Left").front());
    EXPECT_TRUE(ringAt(195, 350)) << "left of Left";
    EXPECT_TRUE(ringAt(405, 350)) << "right of Left";
    EXPECT_TRUE(ringAt(300, 295)) << "above Left";
    EXPECT_TRUE(ringAt(300, 405)) << "below Left";
    EXPECT_FALSE(ringAt(300, 350)) << "the button itself is not covered";
    EXPECT_FALSE(ringAt(795, 350)) << "Right has no ring";

    // The surface is the same one, so this draw must also wipe the ring the first one left.
    renderer->draw(program, {});
    EXPECT_FALSE(ringAt(195, 350));
    EXPECT_TRUE(err.str().empty()) << err.str();

    // The order matters: the wrapper goes before the SDL renderer it was given, and that goes
    // before the surface it draws into.
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace wr::sdl
