/*
 * Plays a skill preview in the character shop by raising an animator flag and having a timed task
 * lower it again. Both actions first check the in-memory purchase flag that dibelishop sets, and
 * take failCue when it is not set. The cue objects work the same way: shown at once, hidden by a
 * task.
 */
#include "shop/animasikucingshop.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/anim_flags.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {
// As long as the same skills last in the run.
constexpr float kJurusHold = 3.5f;
constexpr float kTengkorakHold = 2.5f;
constexpr float kCatBoughtCue = 1.0f;
constexpr float kCatRefusedCue = 0.1f;
}  // namespace

void animasikucingshop::describe(TypeBuilder<animasikucingshop>& type) {
    type.state("animator", &animasikucingshop::animator)
        .field("tengorak", &animasikucingshop::tengorak)
        .field("audio", &animasikucingshop::audio)
        .field("audiofail", &animasikucingshop::audiofail)
        .action("jurus2", &animasikucingshop::jurus2)
        .action("panggilskeleton", &animasikucingshop::panggilskeleton);
}

void animasikucingshop::start() {
    // The flags are set through this handle, so it must be taken before either action runs.
    animator = object();
    tengorak.hide();
    audio.hide();
}

void animasikucingshop::jurus2() {
    if (!shared(game()).dibelishop.sudahdibeli2) {
        failCue();
        return;
    }
    animator.setFlag(flags::jurus, true);
    // The flag stays up for 3.5 s while the success cue goes after 1 s, so each has its own task.
    startTask<&animasikucingshop::BolehPanggil>(kJurusHold);
    audio.show();
    startTask<&animasikucingshop::audiosukses>(kCatBoughtCue);
}

void animasikucingshop::panggilskeleton() {
    if (!shared(game()).dibelishop.sudahdibeli3) {
        failCue();
        return;
    }
    animator.setFlag(flags::panggiltengkorak, true);
    startTask<&animasikucingshop::BolehPanggil3>(kTengkorakHold);
    // Showing the skull for the first time also starts its hancurtengkorakshop, which removes it.
    tengorak.show();
    audio.show();
    startTask<&animasikucingshop::audiosukses>(kCatBoughtCue);
}

void animasikucingshop::failCue() {
    audiofail.show();
    startTask<&animasikucingshop::audiofaill>(kCatRefusedCue);
}

void animasikucingshop::BolehPanggil() { animator.setFlag(flags::jurus, false); }

void animasikucingshop::BolehPanggil3() { animator.setFlag(flags::panggiltengkorak, false); }

void animasikucingshop::audiosukses() { audio.hide(); }

void animasikucingshop::audiofaill() { audiofail.hide(); }

}  // namespace wr
