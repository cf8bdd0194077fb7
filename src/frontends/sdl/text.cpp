#include "frontends/sdl/text.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace wr::sdl {

namespace {

// Why the text library cannot use `file`, or empty when it can: it opens the font and draws a
// few letters with it. A file cut short passes the header check and fails only here.
std::string textLibraryRefuses(const std::filesystem::path& file) {
    const bool ourInit = TTF_WasInit() == 0;
    if (ourInit && TTF_Init() != 0) return {};  // nothing to check with; the window says why
    std::string why;
    if (TTF_Font* f = TTF_OpenFont(file.string().c_str(), 24)) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Whisker Run 0123", SDL_Color{0, 0, 0, 255});
        if (s == nullptr) why = std::string("the text library cannot draw with it: ") + TTF_GetError();
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
    } else {
        why = std::string("the text library cannot open it: ") + TTF_GetError();
    }
    if (ourInit) TTF_Quit();
    return why;
}

// Why `file` cannot serve as the font, or empty when it can: it must be a regular file we
// can read that starts like a TrueType, OpenType or font collection file, and that the text
// library opens and draws with.
std::string unusableFont(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return "there is no such file";
    if (ec) return ec.message();
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::error_code(errno, std::generic_category()).message();
    std::array<char, 4> head{};
    in.read(head.data(), head.size());
    if (in.gcount() != static_cast<std::streamsize>(head.size())) return "it is too short to be a font";
    const std::string_view magic(head.data(), head.size());
    if (magic != std::string_view("\0\1\0\0", 4) && magic != "true" && magic != "OTTO" && magic != "ttcf") {
        return "it is not a TrueType or OpenType font";
    }
    return textLibraryRefuses(file);
}

// Messages are single lines; a path may hold any byte.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return text;
}

}  // namespace

std::optional<std::filesystem::path> findFont(std::ostream& err) {
    static const std::array<std::filesystem::path, 4> kDejaVu = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
    return findFont(std::getenv("WHISKER_RUN_FONT"), kDejaVu, err);
}

std::optional<std::filesystem::path> findFont(const char* chosen, std::span<const std::filesystem::path> fallbacks,
                                              std::ostream& err) {
    std::string refused;
    if (chosen != nullptr && *chosen != '\0') {
        const std::filesystem::path file(chosen);
        refused = unusableFont(file);
        if (refused.empty()) return file;
        refused = "WHISKER_RUN_FONT=" + file.string() + " cannot be used (" + refused + ")";
    }
    for (const auto& p : fallbacks) {
        std::error_code ec;
        // An installed font that the text library cannot use is passed over like a missing one.
        if (std::filesystem::exists(p, ec) && unusableFont(p).empty()) {
            if (!refused.empty()) err << oneLine(refused + "; using " + p.string() + " instead") << '\n';
            return p;
        }
    }
    if (!refused.empty()) err << oneLine(refused + ", and no system font was found") << '\n';
    return std::nullopt;
}

Text::Text(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

Text::~Text() {
    for (auto& [id, e] : labels_) SDL_DestroyTexture(e.drawn.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* Text::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    fonts_[pixelSize] = f;
    return f;
}

Text::Drawn Text::get(std::uint64_t id, const std::string& text, int pixelSize, SDL_Color color, int wrapWidth,
                      int align) {
    const std::uint32_t packed = (std::uint32_t{color.r} << 24u) | (std::uint32_t{color.g} << 16u) |
                                 (std::uint32_t{color.b} << 8u) | color.a;
    Entry& e = labels_[id];
    e.lastUsed = frame_;
    if (e.drawn.texture && e.text == text && e.size == pixelSize && e.color == packed && e.wrap == wrapWidth &&
        e.align == align) {
        return e.drawn;
    }
    SDL_DestroyTexture(e.drawn.texture);
    e.drawn = {};
    e.text = text;
    e.size = pixelSize;
    e.color = packed;
    e.wrap = wrapWidth;
    e.align = align;
    if (text.empty() || pixelSize <= 0) return e.drawn;
    TTF_Font* f = font(pixelSize);
    if (!f) return e.drawn;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = wrapWidth > 0
                         ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<std::uint32_t>(wrapWidth))
                         : TTF_RenderUTF8_Blended(f, text.c_str(), color);
    if (!s) return e.drawn;
    e.drawn.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.drawn.w = s->w;
    e.drawn.h = s->h;
    SDL_FreeSurface(s);
    return e.drawn;
}

void Text::endFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > 2) {
            SDL_DestroyTexture(it->second.drawn.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace wr::sdl
