// Frame times of the desktop front end: one simulated frame plus drawing and presenting, in a
// real window (run it under Xvfb: `xvfb-run -a build-bench/bench/render_bench`).
//
//   main menu           the main menu of data/scenes, as a returning player sees it
//   500 sprites + 20 labels
//                       a scene of 500 moving sprites (the game's pictures) and 20 labels
//                       whose text changes every frame
//
// Prints the median and the 99th percentile of the frame times for each, with vsync off and
// both the software renderer and the default one. Options: --frames N (default 600).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "frontends/sdl/renderer.hpp"
#include "frontends/sdl/text.hpp"
#include "engine/save/store.hpp"
#include "engine/runtime/ui.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Builds the scene as JSON text, which main passes to loadCatalogFromText. The first letter of
// each name matters: measure picks out the sprites by S and the labels by L, so another object
// whose name began with either letter would be moved or rewritten with them.
std::string spriteScene() {
    static const char* pictures[] = {"cat1-run1", "cat2-run1", "cat3-run1", "fishbone", "heart-full",
                                     "spider",    "fly",       "paper",     "sign",     "potion"};
    std::string json = R"({"scene": 0, "objects": [{"name": "Camera", "camera": {}})";
    for (int i = 0; i < 500; ++i) {
        // A grid of 25 columns and 20 rows: sprite 0 sits at (-9.5, -5.0) and sprite 499, column
        // 24 and row 19, at (9.7, 4.5). The steps of 0.8 and 0.5 are smaller than the 0.9 size, so
        // neighbours overlap.
        const float x = -9.5f + static_cast<float>(i % 25) * 0.8f;
        const float y = -5.0f + static_cast<float>(i / 25) * 0.5f;
        json += ",\n{\"name\": \"S" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", " +
                std::to_string(y) + ", " + std::to_string(i % 7) + "], \"sprite\": {\"picture\": \"" +
                pictures[i % 10] + "\", \"size\": [0.9, 0.9]}}";
    }
    for (int i = 0; i < 20; ++i) {
        // Four columns and five rows, label 19 at (950, 260). Steps of 310 and 60 leave a gap of
        // 10 around the 300 by 50 boxes.
        json += ",\n{\"name\": \"L" + std::to_string(i) + "\", \"rect\": [" + std::to_string(20 + (i % 4) * 310) +
                ", " + std::to_string(20 + (i / 4) * 60) +
                ", 300, 50], \"label\": {\"text\": \"Score : 0\", \"size\": 28}}";
    }
    // Closes the objects array and the scene; every object after the camera brings its own leading
    // comma, so none is left trailing.
    return json + "]}";
}

// Both in milliseconds.
struct Figures {
    double median = 0;
    double p99 = 0;
};

// Plays the program for 30 warm-up frames and then `frames` timed ones, each timing covering the
// changes, the simulation, the drawing, the present and the event polling.
Figures measure(SDL_Renderer* r, wr::Program& program, bool movesAndCounts, int frames,
                const std::filesystem::path& art, const std::filesystem::path& font) {
    wr::sdl::Renderer renderer(r, art, font, std::cerr);
    // Runs untimed, before the objects are listed below.
    program.frame({});
    std::vector<wr::Object> sprites;
    std::vector<wr::Object> labels;
    for (const wr::Object& o : program.objects()) {
        if (o.name()[0] == 'S') sprites.push_back(o);
        if (o.name()[0] == 'L') labels.push_back(o);
    }
    std::vector<double> times;
    for (int f = 0; f < frames + 30; ++f) {
        const auto start = Clock::now();
        if (movesAndCounts) {
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                // Thirty frames right and thirty back, 0.6 units each way, so the sprites return
                // to their grid every 60 frames however long the run is.
                sprites[i].translate({(f % 60 < 30 ? 0.02f : -0.02f), 0.0f});
            }
            // Label i shows f + i, so every label changes each frame, yet only one of the 20 texts
            // is new: frame 100 shows 100 to 119, frame 101 shows 101 to 120.
            for (std::size_t i = 0; i < labels.size(); ++i)
                labels[i].setText("Score : " + std::to_string(f + static_cast<int>(i)));
        }
        program.frame({});
        renderer.draw(program, {});
        SDL_RenderPresent(r);
        // Empties the event queue within the timed part; the events are dropped, so closing the
        // window does not end the run.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (f >= 30) times.push_back(ms);  // the first frames rasterise the pictures
    }
    std::sort(times.begin(), times.end());
    // With 600 timings these are the sorted entries 300 and 594.
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    // Stops before the last argument so that argv[i + 1] exists; other arguments are ignored, and
    // a count below 10 or not a number becomes 10.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
    }
    const auto font = wr::sdl::findFont();
    if (!font || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "needs a display (run under xvfb-run) and the DejaVu font: %s\n", SDL_GetError());
        return 1;
    }
    wr::ComponentRegistry registry;
    wr::registerGameComponents(registry);
    wr::Catalog game;
    wr::Catalog sprites;
    const auto a = wr::loadCatalog(WR_SOURCE_DATA_DIR, registry, game);
    const auto b = wr::loadCatalogFromText({{"sprites.json", spriteScene()}}, {}, registry, sprites);
    // Checked after both loads, so one run reports the errors of both.
    if (!a.ok || !b.ok) {
        std::fprintf(stderr, "%s%s\n", a.error.c_str(), b.error.c_str());
        return 1;
    }
    const std::filesystem::path art = std::filesystem::path(WR_SOURCE_DATA_DIR) / "art";

    std::printf("%-26s %-10s %12s %12s\n", "scene", "renderer", "median ms", "p99 ms");
    for (const bool software : {true, false}) {
        SDL_Window* w = SDL_CreateWindow("render bench", 0, 0, 1280, 720, 0);
        // Flags of 0 let SDL choose the renderer, and neither case asks for vsync; the table
        // prints the name SDL reports.
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, software ? SDL_RENDERER_SOFTWARE : 0);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        {
            wr::Program program(game, 1);
            program.store().set(wr::keys::gas, std::string(wr::markers::bukandorun));  // no first-run redirect
            const Figures f = measure(r, program, false, frames, art, *font);
            std::printf("%-26s %-10s %12.3f %12.3f\n", "main menu", info.name, f.median, f.p99);
        }
        {
            wr::Program program(sprites, 1);
            const Figures f = measure(r, program, true, frames, art, *font);
            std::printf("%-26s %-10s %12.3f %12.3f\n", "500 sprites + 20 labels", info.name, f.median, f.p99);
        }
        // The renderer goes before its window, and after both programs and measure's own drawing
        // object, which end with their scopes.
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
    }
    TTF_Quit();
    SDL_Quit();
    return 0;
}
