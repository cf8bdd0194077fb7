// How long the engine's own schedule leaves the screen and the sound still (Program::stillFor).

#include <algorithm>
#include <limits>

#include "engine/runtime/game_time.hpp"
#include "engine/runtime/program_impl.hpp"

namespace wr {

double Program::stillFor() const {
    const Impl& m = *impl_;
    if (pendingScene_ >= 0 || !m.pendingStarts.empty()) return 0.0;
    const bool running = timeScale_ > 0.0f;
    if (running && m.physics && m.physics->anySimulated()) return 0.0;
    double still = std::numeric_limits<double>::infinity();
    // What is due at game time `at` comes in the next frame when that time has come (even at
    // time scale 0), else after (at - now) / scale seconds of real time; never while paused.
    // Early by a frame, so that the frame it comes due in is never slept through.
    const auto gameTimeUntil = [&](double at) {
        if (at <= time_ + kTimeTolerance) {
            still = 0.0;
        } else if (running) {
            still = std::min(still, std::max(0.0, (at - time_) / static_cast<double>(timeScale_) - kFrameSeconds));
        }
    };
    for (std::uint32_t i : m.pool.order()) {
        const ObjectData& d = m.pool.at(i);
        if (!m.pool.alive(i) || !m.pool.activeInHierarchy(i)) continue;
        if (running && d.animator) {
            const AnimState* state = d.animator->current(false);
            if (state && state->pictures.size() > 1) return 0.0;
        }
        if (d.sound && d.sound->playing && !d.sound->loop && d.sound->length > 0.0f) {
            const double left = static_cast<double>(d.sound->length) - d.sound->playedFor - kFrameSeconds;
            still = std::min(still, std::max(0.0, left));
        }
    }
    for (const Object& o : m.timedDestroys) {
        if (const ObjectData* d = m.pool.find(o)) gameTimeUntil(d->destroyAt);
    }
    if (const std::optional<double> due = m.tasks.nextDue()) gameTimeUntil(*due);
    return still;
}

}  // namespace wr
