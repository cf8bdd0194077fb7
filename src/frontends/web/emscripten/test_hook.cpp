// Only in the test build: lets the browser tests read the game's state (the scene, the saved
// values, an object's place) and time a stretch of frames. Answers are JSON text, valid until
// the next call.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

#include "engine/present/draw_list.hpp"
#include "engine/runtime/program.hpp"
#include "frontends/web/emscripten/page_game.hpp"

namespace {

std::string& answer() {
    static std::string text;
    return text;
}

const char* reply(const nlohmann::json& value) {
    answer() = value.dump();
    return answer().c_str();
}

}  // namespace

extern "C" {

// {"started", "scene", "frame", "framesDrawn", "timeScale", "muted", "reducedMotion", "musicVolume",
//  "effectsVolume", "vibration", "highContrast", "store": {key: value}}
EMSCRIPTEN_KEEPALIVE const char* wr_test_state() {
    wr::web::BrowserGame& game = wr::web::pageGame();
    const wr::Program* program = game.program();
    if (!program) return reply({{"started", false}});
    nlohmann::json store = nlohmann::json::object();
    for (const auto& entry : program->store().values()) {
        const std::string& key = entry.first;
        std::visit([&store, &key](const auto& v) { store[key] = v; }, entry.second);
    }
    return reply({{"started", true},
                  {"scene", program->sceneIndex()},
                  {"frame", program->frameCount()},
                  {"framesDrawn", game.framesDrawn()},
                  {"timeScale", program->timeScale()},
                  {"muted", program->muted},
                  {"reducedMotion", program->reducedMotion},
                  {"musicVolume", program->musicVolume},
                  {"effectsVolume", program->effectsVolume},
                  {"vibration", program->vibration},
                  {"highContrast", program->highContrast},
                  {"store", store}});
}

// The first live object of that name: {"found", "active", "x", "y", "z"}.
EMSCRIPTEN_KEEPALIVE const char* wr_test_object(const char* name) {
    wr::Program* program = wr::web::pageGame().program();
    if (!program) return reply({{"found", false}});
    const auto found = program->findByName(name);
    if (found.empty()) return reply({{"found", false}});
    const wr::Object& o = found.front();
    const wr::Vec3 p = o.position();
    return reply({{"found", true}, {"active", o.active()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
}

// What the page shows now, with the hints its device shows: {"hints": "keys" | "touch",
// "pictures": [...], "texts": [...], "marks": N (high contrast's marks)}, back to front.
EMSCRIPTEN_KEEPALIVE const char* wr_test_drawn() {
    wr::web::BrowserGame& game = wr::web::pageGame();
    const wr::Program* program = game.program();
    if (!program) return reply({{"started", false}});
    wr::DrawList list;
    wr::buildDrawList(*program, {}, list, {}, game.shownHints());
    nlohmann::json pictures = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    int marks = 0;
    for (const wr::DrawItem& item : list.items) {
        if (item.kind == wr::DrawItem::Kind::Picture) pictures.push_back(item.picture);
        if (item.kind == wr::DrawItem::Kind::Text) texts.push_back(item.text);
        if (item.kind == wr::DrawItem::Kind::Mark) ++marks;
    }
    return reply({{"hints", game.shownHints() == wr::Hint::Touch ? "touch" : "keys"},
                  {"pictures", pictures},
                  {"texts", texts},
                  {"marks", marks}});
}

// Asks for scene `index`: it loads with the next frame, as a scene button's would.
EMSCRIPTEN_KEEPALIVE void wr_test_load_scene(int index) {
    if (wr::Program* program = wr::web::pageGame().program()) program->requestScene(index);
}

// Runs `frames` frames with no input, drawing none, and returns the milliseconds they took.
EMSCRIPTEN_KEEPALIVE double wr_test_run_frames(int frames) {
    wr::Program* program = wr::web::pageGame().program();
    if (!program) return -1.0;
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) program->frame(wr::FrameInput{});
    return emscripten_get_now() - start;
}

}  // extern "C"
