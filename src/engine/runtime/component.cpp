/*
 * Carries out what components ask of the runtime by passing it to the Program. Game holds nothing
 * but a pointer to that program, so it is cheap to make on each use, and its methods can be const
 * while changing the program behind it. Delayed and stepwise tasks go into the program's queue,
 * labelled with the component they belong to.
 */
#include "engine/runtime/component.hpp"

#include <algorithm>
#include <vector>

#include "engine/runtime/program_impl.hpp"

namespace wr {

// A hidden object's components start no tasks (they would end at once anyway).
void Component::startThunk(float seconds, Thunk thunk, bool idempotent) {
    if (!self_.active()) return;
    // The task is labelled by object index, generation, component slot and epoch instead of a
    // pointer. Hiding the object raises the epoch, which sets older tasks apart from those started
    // after it is shown again. The stream number is passed by address so that the queue can update
    // it for the next start.
    program_->impl_->tasks.startDelayed({self_.index(), self_.generation(), slot_, epoch_}, program_->time(), seconds,
                                        thunk, idempotent ? TaskQueue::Repeat::Idempotent : TaskQueue::Repeat::Each,
                                        &taskStream_);
}

void Component::startTask(std::unique_ptr<StepTask> task) {
    if (!self_.active()) return;
    program_->impl_->tasks.startSteps({self_.index(), self_.generation(), slot_, epoch_}, program_->time(),
                                      std::move(task));
}

ClassFieldsSlot& Game::fieldsSlot() const { return program_->fields_; }
Store& Game::store() const { return program_->store(); }
float Game::frameTime() const { return program_->frameTime(); }
// The fixed step, whatever the time scale; frameTime() is the one that follows it.
float Game::stepTime() const { return static_cast<float>(Program::kFrameSeconds); }
double Game::time() const { return program_->time(); }
float Game::timeScale() const { return program_->timeScale(); }
void Game::setTimeScale(float scale) const { program_->setTimeScale(scale); }
bool Game::keyPressed(Key key) const { return program_->keys().wasPressed(key); }
bool Game::keyReleased(Key key) const { return program_->keys().wasReleased(key); }
Object Game::spawn(Template what, Vec3 position) const { return program_->spawn(what, position); }
Object Game::findWithTag(std::string_view tag) const { return program_->findWithTag(tag); }
// No delay means the end of this frame.
void Game::destroy(Object object) const { program_->destroy(object, 0.0); }
void Game::destroy(Object object, float seconds) const { program_->destroy(object, static_cast<double>(seconds)); }
void Game::loadScene(int index) const { program_->requestScene(index); }
std::int32_t Game::randomInt(std::int32_t n) const { return program_->random().integer(n); }
float Game::randomRange(float lo, float hi) const { return program_->random().range(lo, hi); }
void Game::log(std::string_view line) const { program_->log(line); }
bool Game::reducedMotion() const { return program_->reducedMotion; }
void Game::setReducedMotion(bool on) const { program_->reducedMotion = on; }
bool Game::muted() const { return program_->muted; }
void Game::setMuted(bool on) const { program_->muted = on; }
int Game::musicVolume() const { return program_->musicVolume; }
// Values outside the range are pulled in, not refused: 130 is stored as 100 and -5 as 0.
void Game::setMusicVolume(int percent) const { program_->musicVolume = std::clamp(percent, 0, 100); }
int Game::effectsVolume() const { return program_->effectsVolume; }
void Game::setEffectsVolume(int percent) const { program_->effectsVolume = std::clamp(percent, 0, 100); }
bool Game::vibration() const { return program_->vibration; }
void Game::setVibration(bool on) const { program_->vibration = on; }
bool Game::highContrast() const { return program_->highContrast; }
void Game::setHighContrast(bool on) const { program_->highContrast = on; }
void Game::pulse(int ms) const {
    // Only a longer pulse replaces the one pending: after 40, a request for 20 changes nothing and
    // one for 60 wins.
    if (program_->vibration && ms > program_->pulseMs) program_->pulseMs = ms;
}
void Game::startOver() const { program_->startOver(); }
Object Game::findNamed(std::string_view name) const {
    const std::vector<Object> found = program_->findByName(name);
    // The empty case is tested first, as front() on an empty vector is undefined.
    return found.empty() ? Object{} : found.front();
}
KeyBindings& Game::keyBindings() const { return program_->keyBindings; }
bool Game::canQuit() const { return program_->canQuit; }
void Game::quit() const {
    // Only raises a request, and does nothing where quitting is not allowed; the caller carries
    // on.
    if (program_->canQuit) program_->quitRequested = true;
}

}  // namespace wr
