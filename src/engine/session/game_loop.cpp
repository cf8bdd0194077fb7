#include "engine/session/game_loop.hpp"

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
    if (beforeFrame) beforeFrame(input);
    program().frame(input);
    ++framesRun_;
}

int GameLoop::tick() {
    if (!session_) return 0;
    Program& program = session_->program();
    const double now = host_.nowMs();
    int due = framesRun_ == 0 ? 1 : 0;
    if (lastTickMs_) due = clock_.advance((now - *lastTickMs_) / 1000.0);
    lastTickMs_ = now;
    for (int i = 0; i < due; ++i) runFrame(input_.take());
    if (settings_.update(program, err_)) host_.applySettings(program);
    // On every tick: without a frame the plan decides nothing new, but a host whose sound has
    // just opened (the plan started afresh) plays what sounds now at once.
    host_.playSounds(sounds_.update(soundsOf(program)));
    const double redrawMs = options_.redrawEverySeconds * 1000.0;
    if (redrawMs > 0 && lastDrawnMs_ && now - *lastDrawnMs_ >= redrawMs) mustDraw_ = true;
    if (due > 0 || mustDraw_ || options_.lookEveryTick) look(now);
    return due;
}

double GameLoop::secondsUntilDue() {
    if (!lastTickMs_) return 0.0;
    return kFrameSeconds - clock_.backlog() - (host_.nowMs() - *lastTickMs_) / 1000.0;
}

void GameLoop::look(double nowMs) {
    Program& program = session_->program();
    const OutputSize size = host_.outputSize();
    box_ = Letterbox::fit(static_cast<float>(size.width), static_cast<float>(size.height));
    buildDrawList(program, input_.held(), list_, host_.focus(program), host_.shownHints());
    if (!mustDraw_ && !lastDrawn_.differs(list_, size.width, size.height)) return;
    host_.draw(list_, box_);
    lastDrawn_.keep(list_, size.width, size.height);
    lastDrawnMs_ = nowMs;
    mustDraw_ = false;
    ++framesDrawn_;
}

}  // namespace wr
