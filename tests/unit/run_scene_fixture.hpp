#pragma once
// A program on the run components and the menus they lead to, built from several small
// scenes given as text. The program is built without running a frame, so a test can write
// the store and the class-level fields before the first scene starts.

#include <string>
#include <vector>

#include "menus/MasukGame.hpp"
#include "menus/register_menus.hpp"
#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "run/ScoreMenu.hpp"
#include "run/register_run.hpp"
#include "run/pause.hpp"
#include "run/score.hpp"
#include "run/tekstulangikan.hpp"
#include "run/tulangikan2.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {

class RunSceneFixture : public ProgramFixture {
protected:
    RunSceneFixture() {
        registerRunComponents(registry);
        registerMenuComponents(registry);
    }

    // Reads the scenes (each names its own index) and templates and builds a program that
    // will load scene `first` with its first frame.
    void prepare(const std::vector<std::string>& scenes, int first, const std::vector<DataText>& templates = {}) {
        reset();
        std::vector<DataText> texts;
        for (std::size_t i = 0; i < scenes.size(); ++i)
            texts.push_back({"scene" + std::to_string(i) + ".json", scenes[i]});
        const LoadReport r = loadCatalogFromText(texts, templates, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        program = std::make_unique<Program>(catalog, 7);
        program->logSink = [this](std::string_view line) { logLines.emplace_back(line); };
        program->persist = [](const Store&) { return true; };
        program->requestScene(first);
    }

    SharedFields& fields() { return shared(*program); }
    Store& store() { return program->store(); }
    std::string text(const std::string& object) const {
        const UiLabel* l = named(object).label();
        return l ? l->text : "<no label>";
    }
};

// A scene with nothing in it, to be switched to.
inline std::string emptyScene(int index) {
    return R"({"scene": )" + std::to_string(index) + R"(, "objects": [{"name": "Here)" + std::to_string(index) +
           R"("}]})";
}

}  // namespace wr::testing
