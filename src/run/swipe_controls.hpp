#pragma once
// The game's rule for swipes in the run: a swipe down anywhere on the world does what Down
// does (the hero slides, paper and signs see a slide), a swipe up what Up does (it presses the
// jump button through its keys). A stroke that starts on a button, or outside the page in a
// letterbox bar, is no swipe; the button is pressed as usual. Outside the run, and while a
// scene switch is pending, swipes press nothing. What counts as a swipe: swipe_recogniser.hpp.
//
// It keeps the pointers it watches from frame to frame, timed by frames (1/60 s each, whatever
// the time scale), so a replayed input gives the same swipes.

#include "run/swipe_recogniser.hpp"

namespace wr {

class Program;
struct FrameInput;

class SwipeControls {
public:
    explicit SwipeControls(SwipeThresholds thresholds = {}) : recogniser_(thresholds) {}

    void operator()(const Program& program, FrameInput& input);

private:
    SwipeRecogniser recogniser_;
};

}  // namespace wr
