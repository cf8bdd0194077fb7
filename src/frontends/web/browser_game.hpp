#pragma once
// The game in a browser page, free of the browser itself: the page calls in with the time of
// each animation frame, its canvas size and the player's keys and pointers; the game runs its
// fixed 60 Hz frames for the real time that passed, then draws and plays through the host.
// Progress and settings live in the browser's storage, in the desktop's formats.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/present/draw_list.hpp"
#include "engine/present/frame_clock.hpp"
#include "engine/present/pending_input.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/present/sound_plan.hpp"
#include "engine/session/startup.hpp"
#include "frontends/web/browser_host.hpp"
#include "frontends/web/browser_save.hpp"
#include "frontends/web/text_storage.hpp"

namespace wr {
struct GameDefinition;
}

namespace wr::web {

inline constexpr const char* kSaveName = "whisker-run.save";
inline constexpr const char* kSettingsName = "whisker-run.settings";

class BrowserGame {
public:
    enum class PointerKind { Down = 0, Move = 1, Up = 2 };

    // All four must outlive the game.
    BrowserGame(const GameDefinition& game, BrowserHost& host, TextStorage& storage, std::ostream& err);

    // Reads the data and the saved progress; false after one line on the error stream when
    // the data is wrong (nothing runs then).
    bool start(const std::filesystem::path& dataDir, std::uint64_t seed);
    bool started() const { return session_ != nullptr; }

    // The canvas's size in device pixels.
    void resize(int pixelWidth, int pixelHeight);
    // An animation frame at `nowMs` (any steady clock in milliseconds): runs the frames due,
    // updates the sound, and draws when the picture changed (a menu at rest or a paused run
    // draws nothing, which spares a phone's battery). The first call runs one frame at once,
    // so the first picture comes without waiting.
    void tick(double nowMs);
    // A key of the browser's KeyboardEvent.code; true when the game uses it.
    bool key(std::string_view code, bool down);
    // A pointer's place in canvas device pixels.
    void pointer(PointerKind kind, std::int64_t id, float x, float y);
    // The page was hidden or left: a run pauses, as on the desktop when the window loses focus.
    void hidden();
    // The page can show more than it did at the last drawing (a picture or the font finished
    // loading): the next tick draws even if the game's picture did not change.
    void redraw() { dirty_ = true; }

    Program* program() { return session_ ? &session_->program() : nullptr; }
    const BrowserSave& save() const { return *save_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }

private:
    void draw();
    void playSounds();

    const GameDefinition& game_;
    BrowserHost& host_;
    std::ostream& err_;
    std::shared_ptr<BrowserSave> save_;
    BrowserSave settingsSlot_;
    SettingsKeeper settings_;
    std::unique_ptr<Session> session_;
    PendingInput input_;
    FrameClock clock_;
    SoundPlan sounds_;
    DrawList list_;
    LastDrawn lastDrawn_;
    Letterbox box_;
    int width_ = 0;
    int height_ = 0;
    std::optional<double> lastTick_;
    bool dirty_ = true;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace wr::web
