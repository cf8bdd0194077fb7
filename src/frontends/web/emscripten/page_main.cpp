// The page's entry points: the page's JavaScript calls these (Module._wr_...) with its
// animation frames, canvas size, keys and pointers. See browser_game.hpp.

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/registry.hpp"
#include "frontends/web/emscripten/js_host.hpp"
#include "frontends/web/emscripten/page_game.hpp"

namespace wr::web {

namespace {

struct Page {
    ComponentRegistry registry;
    GameDefinition definition = gameDefinition(registry);
    JsHost host;
    LocalStorage storage;
    BrowserGame game{definition, host, storage, std::cerr};

    Page() { registerGameComponents(registry); }
};

Page& page() {
    static Page p;  // lives as long as the page
    return p;
}

}  // namespace

BrowserGame& pageGame() { return page().game; }

}  // namespace wr::web

using wr::web::BrowserGame;

extern "C" {

// 0 when the game runs; 1 when its data is wrong (the reason is on the console).
EMSCRIPTEN_KEEPALIVE int wr_start(double seed) {
    BrowserGame& game = wr::web::pageGame();
    if (game.started()) return 0;
    return game.start("/data", static_cast<std::uint64_t>(seed)) ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE void wr_resize(int pixelWidth, int pixelHeight) {
    wr::web::pageGame().resize(pixelWidth, pixelHeight);
}

EMSCRIPTEN_KEEPALIVE void wr_tick(double nowMs) { wr::web::pageGame().tick(nowMs); }

// After a tick: the milliseconds the page may sleep (ask for no animation frame) unless input
// or a change of visibility comes first; 0 to ask on.
EMSCRIPTEN_KEEPALIVE double wr_rest() { return wr::web::pageGame().restMs(); }

// 1 when the game uses the key (the page then keeps the browser from acting on it).
EMSCRIPTEN_KEEPALIVE int wr_key(const char* code, int down) { return wr::web::pageGame().key(code, down != 0) ? 1 : 0; }

// kind: 0 down, 1 move, 2 up; x and y in canvas device pixels.
EMSCRIPTEN_KEEPALIVE void wr_pointer(int kind, double id, double x, double y) {
    if (kind < 0 || kind > 2) return;
    wr::web::pageGame().pointer(static_cast<BrowserGame::PointerKind>(kind), static_cast<std::int64_t>(id),
                                static_cast<float>(x), static_cast<float>(y));
}

// 1 when the device has a touch screen and no fine pointer: hints show taps, not keys (until
// the first key press).
EMSCRIPTEN_KEEPALIVE void wr_touch_device(int touchOnly) { wr::web::pageGame().touchDevice(touchOnly != 0); }

EMSCRIPTEN_KEEPALIVE void wr_hidden() { wr::web::pageGame().hidden(); }

// A picture or the font finished loading: the next animation frame draws.
EMSCRIPTEN_KEEPALIVE void wr_redraw() { wr::web::pageGame().redraw(); }

// The page could not store a damaged document in IndexedDB (js_host.cpp hands it there): what
// fits of it is kept in localStorage instead, with a line on the console.
EMSCRIPTEN_KEEPALIVE void wr_keep_damaged(const char* name, const char* text, const char* reason) {
    wr::web::keepDamagedInStorage(wr::web::page().storage, name, text, reason, std::cerr);
}

// Before the first tick: runs the first frames until the first scene to draw is known.
EMSCRIPTEN_KEEPALIVE void wr_settle() { wr::web::pageGame().settleFirstScene(); }

// The scene on the canvas, or the one the next frame loads; -1 before the start.
EMSCRIPTEN_KEEPALIVE int wr_scene() { return wr::web::pageGame().sceneShown(); }

// Every scene's index, separated by spaces. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* wr_scenes() {
    static std::string text;
    text.clear();
    for (int index : wr::web::pageGame().scenes()) text += std::to_string(index) + ' ';
    return text.c_str();
}

// The page wrote the pictures the data package left out into /data/art.
EMSCRIPTEN_KEEPALIVE void wr_art_added() { wr::web::pageGame().artAdded(); }

// The pictures scene `index` can show, at the canvas's present size: "name width height r g b"
// lines (see BrowserGame::scenePictureLines). Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* wr_scene_pictures(int index) {
    static std::string text;
    text = wr::web::pageGame().scenePictureLines(index);
    return text.c_str();
}

}  // extern "C"
