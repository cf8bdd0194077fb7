// Fuzz target: the scene and template loader with the game's component registry.
//
// The input is a scene text, optionally followed by templates, each after a NUL byte and
// written as its name, a newline and its text:
//
//   <scene json> \0 gameover-burst \n <template json> \0 ...
//
// Whatever the texts hold, loading must end with a report, never a crash, a sanitizer
// finding or an exception; a refusal names what was wrong. What loads is then played: the
// scene is built and run for a second, each template spawned into it once, so that values
// the physics library or a component cannot take show up as the crash they would be.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/register_components.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/data/scene_loader.hpp"

namespace {

const wr::ComponentRegistry& gameRegistry() {
    static const wr::ComponentRegistry registry = [] {
        wr::ComponentRegistry r;
        wr::registerGameComponents(r);
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<wr::DataText> scenes;
    std::vector<wr::DataText> templates;

    std::size_t cut = input.find('\0');
    scenes.push_back({"fuzz-scene.json", std::string(input.substr(0, cut))});
    while (cut != std::string_view::npos) {
        input.remove_prefix(cut + 1);
        cut = input.find('\0');
        const std::string_view part = input.substr(0, cut);
        const std::size_t newline = part.find('\n');
        const std::string_view name = part.substr(0, newline);
        const std::string_view text = newline == std::string_view::npos ? std::string_view{} : part.substr(newline + 1);
        templates.push_back({std::string(name) + ".json", std::string(text)});
    }

    wr::Catalog catalog;
    const wr::LoadReport report = wr::loadCatalogFromText(scenes, templates, gameRegistry(), catalog);
    if (!report.ok && report.error.empty()) {
        std::fprintf(stderr, "refused without a reason\n");
        std::abort();
    }
    if (!report.ok || catalog.scenes.empty()) return 0;

    wr::Program program(catalog, 1);
    program.requestScene(catalog.scenes.begin()->first);
    program.frame({});
    for (const auto& [name, tree] : catalog.templates) program.spawn(wr::Template(tree.get()), {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 60; ++i) program.frame({});
    return 0;
}
