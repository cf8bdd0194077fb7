#include "engine/runtime/component.hpp"

#include "engine/runtime/program_impl.hpp"

namespace wr {

// A hidden object's components start no tasks (they would end at once anyway).
void Component::startThunk(float seconds, Thunk thunk, bool idempotent) {
    if (!self_.active()) return;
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
float Game::stepTime() const { return static_cast<float>(Program::kFrameSeconds); }
double Game::time() const { return program_->time(); }
float Game::timeScale() const { return program_->timeScale(); }
void Game::setTimeScale(float scale) const { program_->setTimeScale(scale); }
bool Game::keyPressed(Key key) const { return program_->keys().wasPressed(key); }
bool Game::keyReleased(Key key) const { return program_->keys().wasReleased(key); }
Object Game::spawn(Template what, Vec3 position) const { return program_->spawn(what, position); }
Object Game::findWithTag(std::string_view tag) const { return program_->findWithTag(tag); }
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
bool Game::canQuit() const { return program_->canQuit; }
void Game::quit() const {
    if (program_->canQuit) program_->quitRequested = true;
}

}  // namespace wr
