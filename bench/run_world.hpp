#pragma once
// The run scene as the run benchmarks play it: the real run of the game's data, headless,
// first cat, five heart slots, nothing pressed unless a bench presses a key. The hero is made
// immune before every frame (as its shield makes it) and its hearts are set back to full, so
// the run is never lost and the world goes on as it would for a player who never gets hurt.
// (Setting the hearts alone is not enough: a touch in a frame can take them to 0 before that
// frame's ticks, and the game-over spawner then stops time for good.)

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/register_components.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "run/CharacterAnimation.hpp"
#include "run/nyawa.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"
#include "state/shared_fields.hpp"

namespace wr::bench {

// The data folder the run benches load (the source tree's data/ unless --data=DIR).
inline std::string& dataDir() {
    static std::string dir = WR_SOURCE_DATA_DIR;
    return dir;
}

// The game's data, loaded once.
struct GameData {
    ComponentRegistry registry;
    Catalog catalog;

    GameData() {
        registerGameComponents(registry);
        const LoadReport r = loadCatalog(dataDir(), registry, catalog);
        if (!r.ok) throw std::runtime_error("the game's data does not load: " + r.error);
    }
};

inline const GameData& gameData() {
    static const GameData data;
    return data;
}

// A first run with five heart slots and the first cat, after the frame that loads it.
struct RunWorld {
    std::unique_ptr<Program> program;
    FrameInput input;  // stays empty but for a key pressed with press()
    // The shown cat's components; valid while the scene lasts (object storage never moves).
    nyawa* hearts = nullptr;
    CharacterAnimation* hero = nullptr;

    explicit RunWorld(std::uint64_t seed) {
        program = std::make_unique<Program>(gameData().catalog, seed);
        program->store().set(keys::nyawakucing, 5);
        shared(*program).buatngetest.kirim = true;
        shared(*program).buatngetest.kirim2 = false;
        program->requestScene(scenes::run);
        program->frame(input);
        if (program->sceneIndex() != scenes::run) throw std::runtime_error("the run scene did not load");
        for (const Object& o : program->objects()) {
            if (!o.active()) continue;
            if (auto* h = o.get<nyawa>()) hearts = h;
            if (auto* c = o.get<CharacterAnimation>()) hero = c;
        }
        if (hearts == nullptr || hero == nullptr) throw std::runtime_error("the run scene shows no hero");
    }

    void frame() {
        hearts->bertahan = true;
        hero->bertahan = true;
        shared(*program).nyawa.health = 5;
        shared(*program).CharacterAnimation.darah = 100;
        program->frame(input);
    }

    void frames(long n) {
        for (long i = 0; i < n; ++i) frame();
    }

    // One frame in which `key` is pressed (and released again).
    void press(Key key) {
        input.keys.press(key);
        frame();
        input.keys.clear();
    }

    std::size_t liveObjects() const { return program->objects().size(); }
};

}  // namespace wr::bench
