#pragma once
// Turns real elapsed time into the game's fixed 60 Hz frames: a front end adds the seconds
// that passed since it last looked and runs as many frames as have come due. A late look
// runs several frames, an early one none; after a long stall (a debugger, a sleeping laptop,
// a hidden browser tab) only a quarter of a second is caught up, not all of it.

#include "engine/runtime/frame_time.hpp"

namespace wr {

class FrameClock {
public:
    static constexpr double kMostCaughtUp = 0.25;

    // How many frames to run now, `seconds` after the last call. Negative time (a clock that
    // went back) counts as none.
    int advance(double seconds) {
        if (seconds > 0) backlog_ += seconds;
        if (backlog_ > kMostCaughtUp) backlog_ = kMostCaughtUp;
        int frames = 0;
        while (backlog_ >= kFrameSeconds) {
            backlog_ -= kFrameSeconds;
            ++frames;
        }
        return frames;
    }

    // After the front end rested (slept on purpose while nothing could change, see
    // GameLoop::restSeconds): the `rested` seconds all count, however long, as if it had
    // looked every frame; the `after` seconds it overslept the rest count as any others.
    int advanceAfterRest(double rested, double after) {
        int frames = 0;
        if (rested > 0) backlog_ += rested;
        while (backlog_ >= kFrameSeconds) {
            backlog_ -= kFrameSeconds;
            ++frames;
        }
        return frames + advance(after);
    }

    // Time already gathered towards the next frame.
    double backlog() const { return backlog_; }

private:
    double backlog_ = 0.0;
};

}  // namespace wr
