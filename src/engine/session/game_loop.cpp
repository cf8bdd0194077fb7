/*
 * Turns the host's time into game frames and hands their pictures, sounds and pulses back to the
 * host. The calls meet in shared state: restSeconds leaves a wake time that the next tick uses up,
 * runFrame gathers the longest pulse until a tick sends it, and look clears the wish to draw.
 * start must have succeeded before loadSettings or runFrame, which reach through the session
 * unchecked, while tick and restSeconds answer 0 without one.
 */
#include "engine/session/game_loop.hpp"

#include <algorithm>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/program.hpp"

namespace wr {

GameLoop::GameLoop(Host& host, SaveSlot& settings, std::ostream& err, LoopOptions options)
    : host_(host), err_(err), options_(options), settings_(settings) {}

bool GameLoop::start(const GameDefinition& game, const StartOptions& options) {
    session_ = Session::start(game, options, err_);
    return session_ != nullptr;
}

void GameLoop::loadSettings(bool forceMute) {
    settings_.load(program(), err_, forceMute);
    host_.applySettings(program());
}

void GameLoop::runFrame(const FrameInput& input) {
    // Comes before the frame, so that a recorder sees the program as it was when the input
    // arrived.
    if (beforeFrame) beforeFrame(input);
    program().frame(input);
    pulseMs_ = std::max(pulseMs_, program().pulseMs);
    ++framesRun_;
}

int GameLoop::tick() {
    if (!session_) return 0;
    Program& program = session_->program();
    const double now = host_.nowMs();
    int due = framesRun_ == 0 ? 1 : 0;
    const bool rested = restUntilMs_.has_value();
    if (lastTickMs_) {
        const double elapsed = now - *lastTickMs_;
        if (rested) {
            // Splits the elapsed time at the planned wake. With a rest of 2000 ms, waking after
            // 3000 gives 2000 of rest and 1000 overslept; input after 500 gives 500 and 0. The
            // clamp keeps the rest at 0 if the clock went back.
            const double restMs = std::clamp(*restUntilMs_ - *lastTickMs_, 0.0, std::max(elapsed, 0.0));
            due = clock_.advanceAfterRest(restMs / 1000.0, (elapsed - restMs) / 1000.0);
        } else {
            due = clock_.advance(elapsed / 1000.0);
        }
    }
    restUntilMs_.reset();
    lastTickMs_ = now;
    // The frames of a rest came before what woke it.
    for (int i = 0; i < due; ++i) runFrame(rested && i + 1 < due ? FrameInput{} : input_.take());
    if (settings_.update(program, err_)) host_.applySettings(program);
    // On every tick: without a frame the plan decides nothing new, but a host whose sound has
    // just opened (the plan started afresh) plays what sounds now at once.
    const SoundPlan::Decisions decisions = sounds_.update(soundsOf(program));
    const bool heard = !decisions.starts.empty() || !decisions.stops.empty() || !decisions.volumes.empty();
    host_.playSounds(decisions);
    if (pulseMs_ > 0) host_.vibrate(pulseMs_);
    pulseMs_ = 0;
    const double redrawMs = options_.redrawEverySeconds * 1000.0;
    if (redrawMs > 0 && lastDrawnMs_ && now - *lastDrawnMs_ >= redrawMs) mustDraw_ = true;
    const bool drew = (due > 0 || mustDraw_ || options_.lookEveryTick) && look(now);
    if (drew || heard) {
        stillFrames_ = 0;
    } else {
        // Counts frames, not ticks: a tick with none due adds nothing.
        stillFrames_ += due;
    }
    return due;
}

double GameLoop::restSeconds() {
    if (!session_ || !lastTickMs_ || stillFrames_ < kStillFrames || mustDraw_ || !input_.empty()) return 0.0;
    const double seconds = std::min(session_->program().stillFor(), kLongestRestSeconds);
    // Less than one frame, about 16.7 ms, starts no rest.
    if (seconds < kFrameSeconds) return 0.0;
    restUntilMs_ = *lastTickMs_ + seconds * 1000.0;
    return seconds;
}

double GameLoop::secondsUntilDue() {
    if (!lastTickMs_) return 0.0;
    return kFrameSeconds - clock_.backlog() - (host_.nowMs() - *lastTickMs_) / 1000.0;
}

bool GameLoop::look(double nowMs) {
    Program& program = session_->program();
    const OutputSize size = host_.outputSize();
    box_ = Letterbox::fit(static_cast<float>(size.width), static_cast<float>(size.height));
    buildDrawList(program, input_.held(), list_, host_.focus(program), host_.shownHints());
    if (!mustDraw_ && !lastDrawn_.differs(list_, size.width, size.height)) return false;
    host_.draw(list_, box_);
    lastDrawn_.keep(list_, size.width, size.height);
    lastDrawnMs_ = nowMs;
    mustDraw_ = false;
    ++framesDrawn_;
    return true;
}

}  // namespace wr
