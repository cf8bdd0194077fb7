// The real game in a real window: started under Xvfb with software rendering, it draws the
// main menu for a few frames and saves a screenshot, whose pixels are checked where the
// scene puts its button and its title.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Image {
    SDL_Surface* s = nullptr;
    explicit Image(SDL_Surface* surface) : s(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
        if (surface) SDL_FreeSurface(surface);
    }
    ~Image() {
        if (s) SDL_FreeSurface(s);
    }
    SDL_Color at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

int distance(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wr-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Screenshot, MainMenuShowsItsButtonAndTitle) {
    const fs::path png = dir / "menu.png";
    const std::string cmd = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(WR_BINARY) +
                            " --windowed --screenshot " + png.string() + " --frames 5 --save-dir " +
                            (dir / "save").string() + " >" + (dir / "log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed; see " << cmd;
    Image shot(IMG_Load(png.string().c_str()));
    ASSERT_NE(shot.s, nullptr) << IMG_GetError();
    ASSERT_EQ(shot.s->w, 1280);
    ASSERT_EQ(shot.s->h, 720);

    // The button ([490, 380, 300, 94]) is drawn with its own picture: compare a spot of its
    // face, left of the caption, with the picture rasterised at the same size.
    SDL_RWops* rw = SDL_RWFromFile(WR_SOURCE_DATA_DIR "/art/button-blank.svg", "rb");
    ASSERT_NE(rw, nullptr);
    Image button(IMG_LoadSizedSVG_RW(rw, 300, 94));
    SDL_RWclose(rw);
    ASSERT_NE(button.s, nullptr);
    for (const auto& [x, y] : {std::pair{30, 47}, std::pair{270, 47}, std::pair{150, 15}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_LT(distance(shot.at(490 + x, 380 + y), button.at(x, y)), 30);
    }

    // The title label ([190, 80, 900, 120], colour #5a2d0c) is not blank: many pixels carry
    // the text's colour.
    const SDL_Color ink{0x5a, 0x2d, 0x0c, 255};
    int inked = 0;
    for (int y = 80; y < 200; ++y) {
        for (int x = 190; x < 1090; ++x) inked += distance(shot.at(x, y), ink) < 40 ? 1 : 0;
    }
    EXPECT_GT(inked, 2000);
}

}  // namespace
