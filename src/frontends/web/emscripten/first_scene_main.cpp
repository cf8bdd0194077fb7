// Run by the build (in node, the data folder read from disk): writes, as JSON, the scene a
// first visit shows first (a fresh store, settled as the page settles it) and every picture
// it can show in logical pixels, with its tints. The page prepares those pictures from the
// data package while the game's module still downloads (site/early_pictures.js).
//
//     node wr-first-scene.js DATA_DIR > first_scene.json

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/registry.hpp"
#include "frontends/web/browser_game.hpp"
#include "game/game_definition.hpp"
#include "game/register_components.hpp"

namespace {

using namespace wr;
using namespace wr::web;

// Draws and plays nothing: only the scene and its pictures are asked for.
class NoHost final : public BrowserHost {
public:
    void beginFrame(const Letterbox&, Color) override {}
    void picture(const DrawItem&) override {}
    void picturePiece(const DrawItem&, Vec2, const ScreenRect&, const ScreenRect&) override {}
    void text(const DrawItem&) override {}
    void markBand(int, const ScreenRect&, float, float, Color) override {}
    void endFrame() override {}
    void soundStart(int, const std::string&, bool, float) override {}
    void soundStop(int) override {}
    void soundVolume(int, float) override {}
    void setMuted(bool) override {}
    void setVolumes(int, int) override {}
    void vibrate(int) override {}
};

// A fresh browser's storage: empty, and forgotten when the program ends.
class FreshStorage final : public TextStorage {
public:
    std::optional<std::string> get(const std::string& name) override {
        const auto found = texts_.find(name);
        if (found == texts_.end()) return std::nullopt;
        return found->second;
    }
    bool set(const std::string& name, const std::string& text) override {
        texts_[name] = text;
        return true;
    }
    void remove(const std::string& name) override { texts_.erase(name); }

private:
    std::map<std::string, std::string> texts_;
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;  // no asset name holds one
        out += c;
    }
    return out + '"';
}

// A float exactly: nine significant digits read back as the same float.
std::string number(float v) {
    std::ostringstream out;
    out.precision(9);
    out << v;
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wr-first-scene DATA_DIR\n";
        return 2;
    }
    ComponentRegistry registry;
    const GameDefinition definition = gameDefinition(registry);
    registerGameComponents(registry);
    NoHost host;
    FreshStorage storage;
    BrowserGame game(definition, host, storage, std::cerr);
    game.resize(1280, 720);
    if (!game.start(argv[1], 0)) {
        std::cerr << "wr-first-scene: the game data in " << argv[1] << " could not be read\n";
        return 1;
    }
    game.settleFirstScene();
    const int scene = game.sceneShown();
    std::cout << "{\"scene\": " << scene << ", \"pictures\": [";
    const char* comma = "";
    for (const ScenePicture& p : game.scenePictureSizes(scene)) {
        std::cout << comma << "\n  [" << quoted(p.picture) << ", " << number(p.size.x) << ", " << number(p.size.y)
                  << ", " << int{p.tint.r} << ", " << int{p.tint.g} << ", " << int{p.tint.b} << "]";
        comma = ",";
    }
    std::cout << "\n]}\n";
    return 0;
}
