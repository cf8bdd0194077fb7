// The real game in a real window: started under Xvfb with software rendering, each of the nine
// scenes is drawn for a few frames and saved as a screenshot. Each must show its own content,
// not a blank page or the pink boxes of missing pictures: where the scene puts a picture of
// its own, the screenshot must match that picture rasterised at the same size.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/test_paths.hpp"

namespace {

namespace fs = std::filesystem;

struct Image {
    SDL_Surface* s = nullptr;
    explicit Image(SDL_Surface* surface)
        : s(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
        if (surface) SDL_FreeSurface(surface);
    }
    ~Image() {
        if (s) SDL_FreeSurface(s);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    SDL_Color at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

int distance(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A picture the scene draws at `rect` (logical pixels, which the 1280 x 720 window shows 1:1).
struct SceneLook {
    int scene;
    const char* what;
    const char* picture;
    int x, y, w, h;
};

void PrintTo(const SceneLook& l, std::ostream* os) { *os << "scene " << l.scene << " (" << l.what << ")"; }

class SceneScreenshot : public ::testing::TestWithParam<SceneLook> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wr-shot-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().scene));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `command` through the shell with the window's environment; true when it exits 0.
    static bool run(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path dir;
};

TEST_P(SceneScreenshot, DrawsItsOwnPictures) {
    const SceneLook& look = GetParam();
    // A player who has been through the first start, with five heart slots.
    const fs::path save = dir / "save";
    const fs::path setup = dir / "setup.txt";
    std::ofstream(setup) << "store gas string bukandorun\nstore nyawakucing int 5\nstore nonaktiftutorial int 1\n"
                            "store storytombolmenuawal int 1\n";
    ASSERT_TRUE(
        run(std::string(wr::testing::kGameBinary) + " --headless " + setup.string() + " --save-dir " + save.string()));

    const fs::path png = dir / "shot.png";
    const std::string cmd = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' " +
                            std::string(wr::testing::kGameBinary) + " --windowed --screenshot " + png.string() +
                            " --frames 5 --scene " + std::to_string(look.scene) + " --save-dir " + save.string() +
                            " >" + (dir / "log").string() + " 2>&1";
    ASSERT_TRUE(run(cmd)) << "the game failed; see " << cmd;
    Image shot(IMG_Load(png.string().c_str()));
    ASSERT_NE(shot.s, nullptr) << IMG_GetError();
    ASSERT_EQ(shot.s->w, 1280);
    ASSERT_EQ(shot.s->h, 720);

    // Not a blank page: many colours.
    std::set<Uint32> colours;
    for (int y = 0; y < 720; y += 9) {
        for (int x = 0; x < 1280; x += 9) {
            const SDL_Color c = shot.at(x, y);
            colours.insert((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 60u);

    // Its own picture where it belongs: compare the picture's opaque pixels on a grid.
    SDL_RWops* rw =
        SDL_RWFromFile((std::string(wr::testing::kSourceDataDir) + "/art/" + look.picture + ".svg").c_str(), "rb");
    ASSERT_NE(rw, nullptr) << look.picture;
    Image picture(IMG_LoadSizedSVG_RW(rw, look.w, look.h));
    SDL_RWclose(rw);
    ASSERT_NE(picture.s, nullptr);
    long total = 0;
    int compared = 0;
    for (int y = 2; y < picture.s->h - 2; y += 5) {
        for (int x = 2; x < picture.s->w - 2; x += 5) {
            if (picture.at(x, y).a != 255) continue;
            total += distance(shot.at(look.x + x, look.y + y), picture.at(x, y));
            ++compared;
        }
    }
    ASSERT_GT(compared, 50) << "the picture has too few opaque pixels to compare";
    EXPECT_LT(total / compared, 40) << look.picture << " is not where scene " << look.scene << " puts it";
}

INSTANTIATE_TEST_SUITE_P(NineScenes, SceneScreenshot,
                         ::testing::Values(SceneLook{0, "title banner", "title-banner", 240, 16, 800, 200},
                                           SceneLook{1, "jump button", "button-jump", 1170, 630, 90, 90},
                                           SceneLook{2, "the first cat's card", "cat1-stand", 150, 170, 200, 200},
                                           SceneLook{3, "first illustration", "story-1", 40, 120, 390, 293},
                                           SceneLook{4, "the first cat's tab", "cat1-stand", 360, 140, 150, 150},
                                           SceneLook{5, "the +50 fish button", "button-fish-50", 440, 620, 90, 90},
                                           SceneLook{6, "the first heart slot", "heart-full", 255, 181, 120, 120},
                                           SceneLook{7, "the welcome page", "welcome", 0, 0, 1280, 720},
                                           SceneLook{8, "the back button", "button-back", 28, 24, 100, 100}),
                         [](const ::testing::TestParamInfo<SceneLook>& p) {
                             return "scene" + std::to_string(p.param.scene);
                         });

}  // namespace
