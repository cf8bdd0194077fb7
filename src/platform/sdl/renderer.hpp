#pragma once
// Draws the loaded scene: the world through the camera (far z first, then scene order),
// then the user interface in scene order on top. Hidden objects and disabled images are not
// drawn.

#include <SDL.h>

#include <filesystem>
#include <iosfwd>
#include <set>
#include <vector>

#include "platform/object.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/pictures.hpp"
#include "platform/sdl/text.hpp"

namespace wr {
class Program;
}

namespace wr::sdl {

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, const std::filesystem::path& artDir, const std::filesystem::path& fontFile,
             std::ostream& err);

    // `held`: buttons a pointer holds down now (drawn pressed).
    void draw(const Program& program, const std::vector<Object>& held);
    const Letterbox& letterbox() const { return box_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    void drawWorldObject(const Object& o, Vec3 camera);
    void drawUiObject(const Object& o, bool pressed);
    void drawPicture(const std::string& name, SDL_FRect dest, SDL_Color tint, float fill, int fillMethod);
    SDL_FRect toOutput(float x, float y, float w, float h) const;

    SDL_Renderer* renderer_;
    Pictures pictures_;
    Text text_;
    Letterbox box_;
};

}  // namespace wr::sdl
