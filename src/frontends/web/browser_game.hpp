#pragma once
// The game in a browser page, free of the browser itself: the page calls in with the time of
// each animation frame, its canvas size and the player's keys and pointers; the game loop
// (engine/session/game_loop.hpp) runs its fixed 60 Hz frames for the real time that passed,
// and this, its host, draws and plays through the page (browser_host.hpp). Progress and
// settings live in the browser's storage, in the desktop's formats.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <set>
#include <vector>

#include "engine/present/picture_frame.hpp"
#include "engine/present/scene_pictures.hpp"
#include "engine/present/screen.hpp"
#include "engine/session/game_loop.hpp"
#include "engine/session/host.hpp"
#include "frontends/web/browser_host.hpp"
#include "frontends/web/browser_save.hpp"
#include "frontends/web/text_storage.hpp"

namespace wr {
struct GameDefinition;
}

namespace wr::web {

inline constexpr const char* kSaveName = "whisker-run.save";
inline constexpr const char* kSettingsName = "whisker-run.settings";

class BrowserGame final : private Host {
public:
    enum class PointerKind { Down = 0, Move = 1, Up = 2 };

    // All four must outlive the game.
    BrowserGame(const GameDefinition& game, BrowserHost& host, TextStorage& storage, std::ostream& err);

    // Reads the data and the saved progress; false after one line on the error stream when
    // the data is wrong (nothing runs then).
    bool start(const std::filesystem::path& dataDir, std::uint64_t seed);
    bool started() const { return loop_.started(); }

    // The canvas's size in device pixels.
    void resize(int pixelWidth, int pixelHeight);
    // An animation frame at `nowMs` (any steady clock in milliseconds): runs the frames due,
    // updates the sound, and draws when the picture changed (a menu at rest or a paused run
    // draws nothing, which spares a phone's battery). The first call runs one frame at once,
    // so the first picture comes without waiting.
    void tick(double nowMs);
    // After a tick: how many milliseconds the page may stop asking for animation frames (0:
    // ask on). The page sleeps until input, a change of its visibility, or that time, then
    // ticks: that tick catches up the whole rest (game_loop.hpp, "Resting").
    double restMs() { return loop_.restSeconds() * 1000.0; }
    // A key of the browser's KeyboardEvent.code; true when the game uses it.
    bool key(std::string_view code, bool down);
    // A pointer's place in canvas device pixels.
    void pointer(PointerKind kind, std::int64_t id, float x, float y);
    // The page was hidden or left: a run pauses, as on the desktop when the window loses focus.
    void hidden();
    // The page can show more than it did at the last drawing (a picture or the font finished
    // loading): the next tick draws even if the game's picture did not change.
    void redraw() { loop_.redraw(); }
    // The page found a touch screen and no fine pointer (a phone, a tablet): the hints show
    // taps and swipes, until a key is pressed on the page, after which they show keys for good.
    void touchDevice(bool touchOnly);
    Hint shownHints() const override { return hints_; }

    // Runs the first frames at once, before any tick, until the scene shown does not lead
    // straight on to another (a fresh store's menu opens the welcome), so that the page can
    // prepare the pictures of the scene its first drawing shows; the first tick draws it.
    void settleFirstScene();
    // The scene on the canvas, or the one the next frame loads; -1 before the start.
    int sceneShown();
    // Every scene's index, in order.
    std::vector<int> scenes();
    // Every picture scene `index` can show (scene_pictures.hpp) at the device pixels it is
    // rasterised at on the canvas as last resized: one "name width height r g b" line each.
    // A picture drawn as nine slices comes at the size its pieces are cut from.
    std::string scenePictureLines(int index);
    // The same pictures in logical pixels (a nine-slice picture at the size its pieces are cut
    // from), before the canvas's scale: what the build lists for the page to prepare ahead.
    std::vector<ScenePicture> scenePictureSizes(int index);
    // Pictures were added to the art folder (the page's later download of them): the folder is
    // listed and their frames read again when next asked for.
    void artAdded();

    Program* program() { return loop_.started() ? &loop_.program() : nullptr; }
    const BrowserSave& save() const { return *save_; }
    std::uint64_t framesDrawn() const { return loop_.framesDrawn(); }

private:
    // The loop's host: the page draws and plays.
    double nowMs() override { return nowMs_; }
    OutputSize outputSize() override { return {width_, height_}; }
    void draw(const DrawList& list, const Letterbox& box) override;
    void playSounds(const SoundPlan::Decisions& decisions) override;
    void applySettings(const Program& program) override;
    void vibrate(int ms) override;
    // A picture with a nine-slice border, as its pieces; false when it has none.
    bool drawSliced(const DrawItem& item);

    const GameDefinition& game_;
    BrowserHost& host_;
    std::shared_ptr<BrowserSave> save_;
    BrowserSave settingsSlot_;
    GameLoop loop_;
    Letterbox box_;  // the canvas's, for the pointers
    int width_ = 0;
    int height_ = 0;
    double nowMs_ = 0.0;
    Hint hints_ = Hint::Keys;
    bool keyPressed_ = false;  // a key was pressed on the page: keys are shown from then on
    std::filesystem::path artDir_;
    const std::optional<PictureFrame>& frameOf(const std::string& picture);

    std::map<std::string, std::optional<PictureFrame>> frames_;   // read once per picture
    std::optional<std::set<std::string, std::less<>>> artNames_;  // the art folder's pictures, listed once
};

}  // namespace wr::web
