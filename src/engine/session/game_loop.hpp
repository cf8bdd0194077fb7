#pragma once
// The game's frame loop as every front end runs it, free of any window or page: the session
// (startup.hpp), the input gathered between frames, the fixed 60 Hz frames that the real time
// calls for (frame_clock.hpp), the player's settings, the sound plan, and a picture drawn only
// when it changed. The front end gathers input and calls tick() as often as it likes (on each
// of the page's animation frames, or whenever the window's loop wakes); the loop does the rest
// through the host (host.hpp).
//
// One tick, in this order:
//   1. The frames due since the last tick run, each with the input gathered until then. The
//      first tick starts the clock, and runs one frame at once when none has run yet, so that
//      the first picture comes without waiting.
//   2. Settings that changed (by the front end's keys, by a menu) are saved and applied.
//   3. The sound plan's decisions are played (without a frame there are none, unless the
//      host's sound has just opened), and the longest pulse of vibration the frames asked
//      for is handed to the host.
//   4. When a frame ran, the picture was lost (redraw), or the loop looks on every tick, the
//      draw list is built, with the buttons held down and the host's focus ring, and drawn
//      when it differs from the last one drawn on an output of the same size. A menu at rest
//      or a paused run so draws nothing, which spares a laptop's or a phone's battery.
//
// Resting: a front end that can sleep (the page stops asking for animation frames) asks
// restSeconds() after a tick. It answers more than 0 once the frames have drawn and played
// nothing new for a while (kStillFrames), no input waits, and the program's own schedule
// leaves everything still (Program::stillFor): until the next delayed task, the end of a
// sound, at most kLongestRestSeconds (what a component's tick alone might change shows at
// most that late, and a wake has at most that many frames to catch up). The front end then
// sleeps until input, a change of the page's visibility, or that time, and ticks. That tick
// runs every frame the rest covered, however long, past the clock's quarter-second cap (a
// stall is something else: time overslept past the rest's end is capped as always), the
// waking input in the last of them: the game's state is the same as if it had ticked on
// every frame.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "engine/present/draw_list.hpp"
#include "engine/present/frame_clock.hpp"
#include "engine/present/pending_input.hpp"
#include "engine/present/screen.hpp"
#include "engine/present/sound_plan.hpp"
#include "engine/save/player_settings.hpp"
#include "engine/session/host.hpp"
#include "engine/session/startup.hpp"

namespace wr {

struct GameDefinition;

struct LoopOptions {
    // Look at the picture on every tick, not only after a frame ran: for a front end whose
    // loop wakes for input, so that a press shows pressed at once, before its frame.
    bool lookEveryTick = false;
    // Draw at least this often, even when nothing changed, in case the screen lost what was
    // drawn without saying so; 0 never does.
    double redrawEverySeconds = 0.0;
};

class GameLoop {
public:
    // `host`, `settings` (where the player's settings are kept) and `err` must outlive the loop.
    GameLoop(Host& host, SaveSlot& settings, std::ostream& err, LoopOptions options = {});

    // Starts the session; false after one line on `err` when the data is wrong (nothing runs
    // then, see startup.hpp).
    bool start(const GameDefinition& game, const StartOptions& options);
    bool started() const { return session_ != nullptr; }
    // Once started.
    Session& session() { return *session_; }
    Program& program() { return session_->program(); }

    // Reads the player's settings into the program and applies them; `forceMute` (the
    // desktop's --mute) mutes on top of them.
    void loadSettings(bool forceMute = false);
    SettingsKeeper& settings() { return settings_; }

    // Where the front end gathers the next frame's input.
    PendingInput& input() { return input_; }
    // What decides the sounds; the desktop's audio follows it (sdl/audio.hpp).
    SoundPlan& soundPlan() { return sounds_; }

    // Runs one frame at once with `input`, outside the clock: the desktop's first frame
    // before its window opens, a screenshot's frames.
    void runFrame(const FrameInput& input);
    // Told of each frame's input just before the frame runs (a recording).
    std::function<void(const FrameInput&)> beforeFrame;

    // One turn of the front end's loop (see above); returns the frames it ran.
    int tick();
    // Seconds until the next frame is due by the host's clock; 0 or less when it is due.
    double secondsUntilDue();
    // How long the front end may sleep from now (see above); 0 when it should tick on. An
    // answer above 0 starts a rest, which the next tick ends.
    double restSeconds();
    static constexpr int kStillFrames = 12;
    static constexpr double kLongestRestSeconds = 5.0;
    // The screen lost what was drawn, or can show more than it did (a picture finished
    // loading): the next tick draws, whatever the picture.
    void redraw() { mustDraw_ = true; }
    // Where the page sat in the output at the last look: a pointer's place is read by it.
    const Letterbox& letterbox() const { return box_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }

private:
    // True when it drew.
    bool look(double nowMs);

    Host& host_;
    std::ostream& err_;
    LoopOptions options_;
    SettingsKeeper settings_;
    std::unique_ptr<Session> session_;
    PendingInput input_;
    FrameClock clock_;
    SoundPlan sounds_;
    DrawList list_;
    LastDrawn lastDrawn_;
    Letterbox box_;
    std::optional<double> lastTickMs_;
    std::optional<double> lastDrawnMs_;
    std::optional<double> restUntilMs_;  // while resting
    int pulseMs_ = 0;                    // the longest pulse the frames since the last tick asked for
    int stillFrames_ = 0;                // frames in a row that drew and played nothing new
    bool mustDraw_ = true;
    std::uint64_t framesRun_ = 0;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace wr
