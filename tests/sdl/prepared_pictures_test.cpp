// Pictures rasterised ahead on worker threads, for the window's first frame: the sizes asked
// for are the ones the renderer will ask for, and what the workers make is the picture the
// drawing thread would have made itself.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontends/sdl/pictures.hpp"
#include "support/test_paths.hpp"

namespace wr::sdl {
namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(wr::testing::kSourceDataDir) / "art";

DrawItem picture(const char* name, float w, float h) {
    DrawItem item;
    item.picture = name;
    item.rect = {10, 20, w, h};
    return item;
}

TEST(PreparedPictures, AskForEachPictureOnceAtTheSizeItIsDrawnAt) {
    DrawList list;
    list.items = {picture("plate", 190, 46), picture("plate", 190, 46),          picture("plate", 232, 40),
                  picture("", 50, 50),       picture("coin-fish", 64.4f, 63.6f), picture("coin-fish", 0, 64)};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = "Play";
    text.rect = {0, 0, 300, 100};
    list.items.push_back(text);

    struct Case {
        float outputW, outputH;
        std::vector<PictureSize> expected;
    };
    const Case cases[] = {
        {1280, 720, {{"plate", 190, 46}, {"plate", 232, 40}, {"coin-fish", 64, 64}}},
        // Half the size, letterboxed with bars at the sides: rounded as the renderer rounds.
        {700, 360, {{"plate", 95, 23}, {"plate", 116, 20}, {"coin-fish", 32, 32}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picturesOf(list, Letterbox::fit(c.outputW, c.outputH)), c.expected)
            << c.outputW << " x " << c.outputH;
    }
}

TEST(PreparedPictures, TheWorkersDrawWhatTheDrawingThreadWouldAndHandEachOutOnce) {
    const std::vector<PictureSize> wanted = {{"menu-backdrop", 640, 360},
                                             {"title-banner", 400, 100},
                                             {"plate", 95, 23},
                                             {"button-quit", 48, 48},
                                             {"no-such-picture", 10, 10}};
    PreparedPictures prepared(kArt, wanted);

    for (const PictureSize& p : wanted) {
        SDL_Surface* ahead = prepared.take(p);
        if (p.name == "no-such-picture") {
            EXPECT_EQ(ahead, nullptr);
            continue;
        }
        ASSERT_NE(ahead, nullptr) << p.name;
        SDL_RWops* rw = SDL_RWFromFile((kArt / (p.name + ".svg")).string().c_str(), "rb");
        ASSERT_NE(rw, nullptr) << p.name;
        SDL_Surface* here = IMG_LoadSizedSVG_RW(rw, p.w, p.h);
        SDL_RWclose(rw);
        ASSERT_NE(here, nullptr) << p.name;
        EXPECT_EQ(ahead->w, here->w) << p.name;
        EXPECT_EQ(ahead->h, here->h) << p.name;
        ASSERT_EQ(ahead->format->format, here->format->format) << p.name;
        ASSERT_EQ(ahead->pitch, here->pitch) << p.name;
        EXPECT_EQ(std::memcmp(ahead->pixels, here->pixels,
                              static_cast<std::size_t>(here->pitch) * static_cast<std::size_t>(here->h)),
                  0)
            << p.name << ": the same pixels";
        SDL_FreeSurface(here);
        SDL_FreeSurface(ahead);
        EXPECT_EQ(prepared.take(p), nullptr) << p.name << " is handed out once";
    }
    EXPECT_EQ(prepared.take({"plate", 96, 23}), nullptr) << "a size not asked for";
}

TEST(PreparedPictures, WhatIsNotTakenIsFreedAfterItsWorkersAreDone) {
    // A window of another size takes none of them: letting them go while they are still
    // being drawn waits for the workers and frees the rest (the sanitizer build catches a
    // surface used after it is freed, or one never freed).
    auto prepared = std::make_unique<PreparedPictures>(
        kArt, std::vector<PictureSize>{{"menu-backdrop", 1280, 720}, {"title-banner", 800, 200}});
    SDL_Surface* one = prepared->take({"title-banner", 800, 200});
    ASSERT_NE(one, nullptr);
    SDL_FreeSurface(one);
    prepared.reset();
}

}  // namespace
}  // namespace wr::sdl
