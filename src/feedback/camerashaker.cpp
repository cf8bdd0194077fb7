/*
 * Builds the camera shake as a StepTask that is stepped once per frame until it reports done.
 * Shake only creates the task; the camera does not move until the caller runs it.
 */
#include "feedback/camerashaker.hpp"

#include "engine/runtime/type_builder.hpp"

namespace wr {

namespace {

class ShakeTask final : public StepTask {
public:
    ShakeTask(Game game, Object camera, float duration, float magnitude)
        : game_(game), camera_(camera), duration_(duration), magnitude_(magnitude) {}

    Resume step() override {
        // The resting position is taken at the first step rather than in the constructor, so a
        // task that is run later returns to where the camera was then.
        if (first_) {
            first_ = false;
            start_ = camera_.localPosition();
            elapsed_ = 0.0f;
        }
        // Time is added after the move: with a duration of 0.15 s at 60 frames per second that
        // gives about nine jumps. A duration of zero skips them and finishes in the first step.
        if (elapsed_ < duration_) {
            // Drawn even when the view stays still, so the game's other random draws do not
            // depend on the player's motion setting.
            const float x = game_.randomRange(-1.0f, 1.0f) * magnitude_;
            const float y = game_.randomRange(-1.0f, 1.0f) * magnitude_;
            if (!game_.reducedMotion()) camera_.setLocalPosition({x, y, start_.z});
            elapsed_ += game_.frameTime();
            return nextFrame();
        }
        if (!game_.reducedMotion()) camera_.setLocalPosition(start_);
        return done();
    }

private:
    Game game_;
    Object camera_;
    float duration_;
    float magnitude_;
    Vec3 start_{};
    float elapsed_ = 0.0f;
    bool first_ = true;
};

}  // namespace

void camerashaker::describe(TypeBuilder<camerashaker>&) {}

std::unique_ptr<StepTask> camerashaker::Shake(float duration, float magnitude) {
    return std::make_unique<ShakeTask>(game(), object(), duration, magnitude);
}

}  // namespace wr
