#pragma once
// Draws the loaded scene's draw list (draw_list.hpp) into the window, letterboxed.

#include <SDL.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <set>
#include <vector>

#include "engine/present/draw_list.hpp"
#include "engine/runtime/object.hpp"
#include "engine/present/screen.hpp"
#include "frontends/sdl/pictures.hpp"
#include "frontends/sdl/text.hpp"

namespace wr {
class Program;
}

namespace wr::sdl {

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, const std::filesystem::path& artDir, const std::filesystem::path& fontFile,
             std::ostream& err);

    // `held`: buttons a pointer holds down now (drawn pressed); `focus`: the button with the
    // focus ring, if any.
    void draw(const Program& program, const std::vector<Object>& held, Object focus = {});
    // Draws a list built already (the game loop's), the page placed in the output by `box`.
    void draw(const DrawList& list, const Letterbox& box);
    // Pictures rasterised ahead for the coming frames (see PreparedPictures); `nullptr` lets
    // go of what is left.
    void usePrepared(std::unique_ptr<PreparedPictures> prepared) { pictures_.usePrepared(std::move(prepared)); }

private:
    void paint(const DrawList& list);
    void drawText(const DrawItem& item);
    void drawFocus(const DrawItem& item);
    void drawMark(const DrawItem& item);
    void drawPicture(const std::string& name, SDL_FRect dest, SDL_Color tint, float fill, int fillMethod);
    // A picture with a nine-slice border into the logical box `rect`; false when the picture
    // has none (it is then drawn stretched).
    bool drawSliced(const std::string& name, const ScreenRect& rect, SDL_Color tint);
    SDL_FRect toOutput(float x, float y, float w, float h) const;

    SDL_Renderer* renderer_;
    Pictures pictures_;
    Text text_;
    Letterbox box_;
    DrawList list_;
};

}  // namespace wr::sdl
