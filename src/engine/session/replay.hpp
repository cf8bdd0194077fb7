#pragma once
// Replays: a recording of everything a session of the game was given (its seed, the saved
// values and settings it started from, the scene asked for, then every frame's input in
// order), from which the headless driver plays the same session again with no window. The
// program is deterministic (program.hpp), so the replay ends in the state the recording
// ended in, bit for bit. A player's bug report recorded with `--record` becomes a test.
//
// The file is text, one item a line, so that a long recording stays small and a person can
// read it:
//
//   whisker-run-replay 1
//   seed 1234
//   scene 1                                 (or "scene none": the game's first scene)
//   settings quit 1 mute 0 motion 0         (the platform may quit; sound off; less motion)
//   data 3f2a9c0d11e2b3a4                   (the fingerprint of the game data, Catalog)
//   store 2                                 (the saved values at start, then that many lines)
//   value "HighScore" float 58
//   value "gas" string "bukandorun"
//   frames
//   idle 120                                (120 frames with no input)
//   +Space                                  (one frame: Space pressed)
//   -Space down 1 640 360.5 up 1 641 300    (one frame: Space released, a pointer's down and up)
//   click "PlayButton" 0 focus              (a button pressed by name, the first live object so
//                                            named in scene order; the window lost focus)
//   mute 1 +Escape                          (the settings changed before this frame)
//   state score 12                          (the state it ended in, describeState's lines)
//   state hearts 3
//   end 123                                 (the number of frames, written when the recording ends)
//
// A frame's items, in any order: `+KEY` and `-KEY` (a key pressed, released: keys.hpp's names),
// `down|move|up ID X Y` (a pointer event: its id and logical page place), `click NAME N`,
// `focus`, and `mute 0|1` / `motion 0|1` (the player's settings, as they were before the frame,
// when they changed since the last frame). Floats are written in the shortest text that reads
// back as the same 32-bit value ("nan", "inf", "-inf" too); strings are in double quotes with
// \" \\ \n \r \t and \xHH escapes. A recording without its `end` line (a process that was
// killed) is damaged. Button actions run directly and injected contacts are for scripts
// only: a recording cannot hold them. Lines may end in "\r\n" (a file passed through
// Windows reads the same).
//
// The `data` line and the `state` lines came later: a recording without them still plays,
// it is then not checked against the data and the end. A recording holds a day of frames at
// most (kMaxReplayFrames): the recorder stops there, ending the recording with the state it
// reached, and the reader refuses more, so a replay never plays longer than a day.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/runtime/program.hpp"
#include "engine/save/store.hpp"

namespace wr {

// A day of frames at 60 frames per second: the most a recording holds and a replay plays.
inline constexpr std::uint64_t kMaxReplayFrames = 60ull * 60 * 60 * 24;

struct ReplaySettings {
    bool muted = false;
    bool reducedMotion = false;
    friend bool operator==(const ReplaySettings&, const ReplaySettings&) = default;
};

// What a session started from.
struct ReplayStart {
    std::uint64_t seed = 1;
    std::optional<int> scene;  // the scene asked for at start; none: the game's first scene
    bool canQuit = false;
    ReplaySettings settings;
    std::optional<std::uint64_t> data;  // the fingerprint of the game data (Catalog); none in old recordings
    Store::Map store;
    friend bool operator==(const ReplayStart&, const ReplayStart&) = default;
};

// A button pressed by name: the `nth` (from 0) live object of that name in scene order.
struct ReplayClick {
    std::string name;
    std::uint32_t nth = 0;
    friend bool operator==(const ReplayClick&, const ReplayClick&) = default;
};

// One frame's input as a recording holds it.
struct ReplayFrame {
    KeyFrame keys;
    std::vector<PointerEvent> pointers;
    std::vector<ReplayClick> clicks;
    bool focusLost = false;
    std::optional<ReplaySettings> settings;  // set before the frame when they changed

    bool empty() const;
    friend bool operator==(const ReplayFrame& a, const ReplayFrame& b);
};

// A run of frames with the same input: one frame, or several empty ones (an hour at rest
// takes one entry, not 216,000).
struct ReplayRun {
    ReplayFrame input;
    std::uint64_t count = 1;
    friend bool operator==(const ReplayRun&, const ReplayRun&) = default;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayRun> runs;  // the frames in order; empty frames in a row are one run
    // The lines of describeState (without newlines) as the recorded session ended; none in
    // old recordings.
    std::vector<std::string> endState;

    // Adds `count` frames of `input` (a frame with input only once at a time).
    void add(const ReplayFrame& input, std::uint64_t count = 1);
    std::uint64_t frameCount() const;
    friend bool operator==(const Replay&, const Replay&) = default;
};

// Writes a recording as it happens: the start at once, then one frame at a time (runs of
// empty frames as one `idle` line), the state and the `end` line at `finish` (or, without
// the state, on destruction).
class ReplayWriter {
public:
    ReplayWriter(std::ostream& out, const ReplayStart& start);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Adds a frame; false, writing nothing, once the recording holds kMaxReplayFrames.
    bool frame(const ReplayFrame& frame);
    // Adds `count` empty frames, as many as there is room for; returns how many.
    std::uint64_t idle(std::uint64_t count);
    // `state` is describeState's text: one `state` line for each of its lines.
    void finish(std::string_view state = {});
    std::uint64_t frames() const { return frames_; }
    bool full() const { return frames_ >= kMaxReplayFrames; }
    bool finished() const { return finished_; }

private:
    void flushIdle();

    std::ostream& out_;
    std::uint64_t frames_ = 0;
    std::uint64_t idle_ = 0;
    bool finished_ = false;
};

// The whole text of a recording (of its first kMaxReplayFrames frames, when it holds more).
std::string writeReplay(const Replay& replay);

// Reads a recording. On failure returns false with one line (no newline) in `problem`,
// "line L: ...", quoting at most an excerpt of what the line holds (excerpt.hpp). A recording
// of more than kMaxReplayFrames frames is refused.
bool readReplay(std::string_view text, Replay& replay, std::string& problem);

// Records a live program: what it starts from (the data's fingerprint too), then each
// frame's input just before the program gets it, and at the end the state it ended in.
// `program` and `game` must outlive the recorder.
class ReplayRecorder {
public:
    // `scene` is the scene the front end asked for at start, if any.
    ReplayRecorder(std::ostream& out, const Program& program, const GameDefinition& game, std::uint64_t seed,
                   std::optional<int> scene);

    // Call with the input of the next frame, just before `program.frame(input)`. The input
    // may not hold direct button actions or injected contacts (scripts' `call`, `contact`).
    // False once the recording holds a day of frames: the recording is then finished, with
    // the state the program is in, and records no more.
    bool record(const FrameInput& input);
    // Ends the recording with the state the program is in now; once only.
    void finish();
    std::uint64_t frames() const { return writer_.frames(); }

private:
    const Program& program_;
    const GameDefinition& game_;
    ReplayWriter writer_;
    ReplaySettings last_;
};

// Whether a replay ended as its recording did: false with one line in `problem` saying what
// differs (the first state line that differs, as excerpts) when the recording keeps its end
// state and `state` (describeState's text) is not it.
bool sameEnd(const Replay& replay, std::string_view state, std::string& problem);

// The input a recorded frame gives `program` now: its clicks are looked up by name. Applies
// the frame's settings to the program. Returns false with `problem` set when a clicked
// object is not there (the session has gone another way than the recorded one).
bool replayInput(const ReplayFrame& frame, Program& program, FrameInput& input, std::string& problem);

// The state a session ended in, in a stable text form that a recording process and its
// replays print alike: the scene, the frame count, the game time, the score, the hearts,
// then every saved value, one a line.
std::string describeState(const Program& program, const GameDefinition& game);

}  // namespace wr
