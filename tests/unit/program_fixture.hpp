#pragma once
// A program on the test components, driven frame by frame, with its development log kept.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"
#include "support/test_components.hpp"
#include "support/test_paths.hpp"

namespace wr::testing {

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() { registerTestComponents(registry); }

    // Loads the scenes of tests/data and starts scene `index`.
    void startTestData(int index) {
        reset();
        const LoadReport r = loadCatalog(wr::testing::kTestDataDir, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        begin(index);
    }

    // Set-up of a fresh program before its first frame: what an earlier program run left in
    // the store, class-level fields the scene's first frame must already see.
    using BeforeFirstFrame = std::function<void(Program&)>;

    // Loads one scene given as text (and templates) and starts it, after `seed`.
    void startScene(const std::string& sceneJson, const std::vector<DataText>& templates = {},
                    const BeforeFirstFrame& seed = {}) {
        reset();
        const LoadReport r = loadCatalogFromText({{"scene.json", sceneJson}}, templates, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        begin(catalog.scenes.begin()->first, seed);
    }

    void reset() {
        program.reset();
        catalog = Catalog{};
        logLines.clear();
        next = FrameInput{};
    }

    void begin(int index, const BeforeFirstFrame& seed = {}) {
        program = std::make_unique<Program>(catalog, 7);
        program->logSink = [this](std::string_view line) { logLines.emplace_back(line); };
        program->persist = [this](const Store&) {
            ++persisted;
            return true;
        };
        if (seed) seed(*program);
        program->requestScene(index);
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            program->frame(next);
            next = FrameInput{};
        }
    }

    Object named(const std::string& name) const {
        const auto found = program->findByName(name);
        return found.empty() ? Object{} : found.front();
    }

    template <class C>
    C& comp(const std::string& name) const {
        C* c = named(name).get<C>();
        if (!c) throw std::runtime_error("no such component on " + name);
        return *c;
    }

    void call(const std::string& object, const std::string& type, const std::string& action) {
        const Object o = named(object);
        for (std::size_t s = 0; s < o.componentCount(); ++s) {
            const ComponentType* t = program->componentType(o, s);
            if (t->name == type) {
                next.calls.push_back({o, s, t->action(action)});
                return;
            }
        }
        throw std::runtime_error(object + " carries no " + type);
    }

    // The log lines written since the last call.
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(logLines);
        return out;
    }

    ComponentRegistry registry;
    Catalog catalog;
    std::unique_ptr<Program> program;
    FrameInput next;
    std::vector<std::string> logLines;
    int persisted = 0;
};

}  // namespace wr::testing
