#pragma once
// The game's own components and scenes (data/), and a program started on one of them. Header
// only: the test binaries that use it link the game's components, the support library does not.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "state/save_keys.hpp"
#include "support/test_paths.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {

class GameScenes : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents(registry);
        const LoadReport r = loadCatalog(wr::testing::kSourceDataDir, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
    }

    // Set-up of the fresh program before its first frame: the store an earlier run left,
    // its input rules, class-level fields the first frame must already see.
    using BeforeFirstFrame = std::function<void(Program&)>;

    // A fresh program (seed 1) on scene `index`, `frames` frames in.
    void startGameScene(int index, int frames, const BeforeFirstFrame& before = {}) {
        program = std::make_unique<Program>(catalog, 1);
        if (before) before(*program);
        program->requestScene(index);
        for (int i = 0; i < frames; ++i) program->frame({});
        ASSERT_EQ(program->sceneIndex(), index);
    }

    // What a player past the first run has: the main menu stays, a run starts with three
    // hearts and its controls shown.
    static void pastFirstRun(Program& p) {
        p.canQuit = true;
        p.store().set(keys::gas, "bukandorun");
        p.store().set(keys::nyawakucing, 3);
        shared(p).buatngetest.kirim = true;
    }

    Object named(const std::string& name) const { return program->findByName(name).front(); }

    ComponentRegistry registry;
    Catalog catalog;
    std::unique_ptr<Program> program;
};

}  // namespace wr::testing
