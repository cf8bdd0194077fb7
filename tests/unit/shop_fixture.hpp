#pragma once
// A program on the shop components, built from small scenes given as text. The program is
// built without running a frame, so a test can seed the store and the class-level fields
// before the first scene starts, as an earlier program run would have left them.

#include <string>
#include <vector>

#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "shop/register_shop.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {

class ShopFixture : public ProgramFixture {
protected:
    ShopFixture() { registerShopComponents(registry); }

    // Reads the scenes (each names its own index) and builds a program that will load scene
    // `first` with its first frame.
    void prepare(const std::vector<std::string>& scenes, int first) {
        reset();
        std::vector<DataText> texts;
        for (std::size_t i = 0; i < scenes.size(); ++i)
            texts.push_back({"scene" + std::to_string(i) + ".json", scenes[i]});
        const LoadReport r = loadCatalogFromText(texts, {}, registry, catalog);
        ASSERT_TRUE(r.ok) << r.error;
        program = std::make_unique<Program>(catalog, 7);
        program->logSink = [this](std::string_view line) { logLines.emplace_back(line); };
        program->onFault = [](std::string_view fault) { ADD_FAILURE() << fault; };
        program->persist = [](const Store&) { return true; };
        program->requestScene(first);
    }

    // Runs a button action and the frame it belongs to.
    void act(const char* object, const char* type, const char* action) {
        call(object, type, action);
        frames(1);
    }

    SharedFields& fields() { return shared(*program); }
    Store& store() { return program->store(); }
    bool shown(const std::string& object) const { return named(object).activeSelf(); }
    std::string text(const std::string& object) const {
        const UiLabel* l = named(object).label();
        return l ? l->text : "<no label>";
    }
    // Runs frames until `object`'s shown state differs from `from`; the number of frames run,
    // or -1 when it has not changed within `limit`.
    int framesUntilChange(const std::string& object, bool from, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (shown(object) != from) return n;
        }
        return -1;
    }
};

// A scene with nothing in it, to be switched to.
inline std::string emptyShopScene(int index) {
    return R"({"scene": )" + std::to_string(index) + R"(, "objects": [{"name": "Here)" + std::to_string(index) +
           R"("}]})";
}

}  // namespace wr::testing
