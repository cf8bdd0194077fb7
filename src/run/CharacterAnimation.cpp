/*
 * Drives the hero from three sides: tick polls the slide keys and checks for death, contacts
 * update ground state and hit points, and skills start through registered actions. Timed states
 * are raised at once and lowered by a delayed task. The animator flags follow the booleans that
 * decide which moves are allowed, so both must change together. start has to run first, as it
 * fetches the handles, and the hit points live in the game's shared state, not in this component.
 */
#include "run/CharacterAnimation.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/anim_flags.hpp"
#include "state/shared_fields.hpp"
#include "state/tags.hpp"

namespace wr {

void CharacterAnimation::describe(TypeBuilder<CharacterAnimation>& type) {
    type.field("jump", &CharacterAnimation::jump)
        .state("animator", &CharacterAnimation::animator)
        .state("rb", &CharacterAnimation::rb)
        .field("manashieldto", &CharacterAnimation::manashieldto)
        .field("skeleton", &CharacterAnimation::skeleton)
        .field("bintangjatuh", &CharacterAnimation::bintangjatuh)
        .field("audiomeluncur", &CharacterAnimation::audiomeluncur)
        .state("jedameluncur", &CharacterAnimation::jedameluncur)
        .state("sedangmeluncur", &CharacterAnimation::sedangmeluncur)
        .state("menyentuhtanah", &CharacterAnimation::menyentuhtanah)
        .state("sedanglompat", &CharacterAnimation::sedanglompat)
        .field("darahberkurang", &CharacterAnimation::darahberkurang)
        .state("bertahan", &CharacterAnimation::bertahan)
        .field("waktu", &CharacterAnimation::waktu)
        .action("Jump", &CharacterAnimation::Jump)
        .action("Imun", &CharacterAnimation::Imun)
        .action("jurus2", &CharacterAnimation::jurus2)
        .action("panggilskeleton", &CharacterAnimation::panggilskeleton)
        .action("Meluncur", &CharacterAnimation::Meluncur)
        .action("Mati", &CharacterAnimation::Mati);
}

void CharacterAnimation::start() {
    shared(game()).CharacterAnimation.darah = 100;
    animator = object();
    rb = object();
    jedameluncur = false;
}

void CharacterAnimation::tick() {
    Meluncur();
    // Stays last, as it may destroy the object that the slide works on.
    Mati();
}

void CharacterAnimation::Jump() {
    if (!menyentuhtanah || sedangmeluncur) return;
    // A force, not an impulse: the body takes it over its next physics step, one 1/60 s step
    // at every time scale, so the jump is the same at every speed. Ground contact stays until
    // the body actually leaves the floor, so a second press before that adds the force again.
    rb.addStepForce({0.0f, jump});
    animator.setFlag(flags::lompat, true);
    // Blocks slides until contactBegin reports ground again.
    sedanglompat = true;
}

void CharacterAnimation::Meluncur() {
    const bool free = !jedameluncur && !sedanglompat;
    const bool down = game().keyPressed(Key::Down) && free;
    const bool s = game().keyPressed(Key::S) && free;
    if (!down && !s) return;
    animator.setFlag(flags::kebawah, true);
    // Set before the task starts, so holding or repeating the key can't begin a second slide;
    // JedaMeluncur lifts it after `waktu` seconds.
    jedameluncur = true;
    startTask<&CharacterAnimation::JedaMeluncur>(waktu);
    sedangmeluncur = true;
    audiomeluncur.show();
}

void CharacterAnimation::JedaMeluncur() {
    jedameluncur = false;
    animator.setFlag(flags::kebawah, false);
    sedangmeluncur = false;
    audiomeluncur.hide();  // so that the next slide plays it from its beginning
}

void CharacterAnimation::contactBegin(const Contact& c) {
    // A reference, so the changes below go straight to the shared value that Mati reads.
    auto& darah = shared(game()).CharacterAnimation.darah;
    if (c.tag == tags::tanah) {
        menyentuhtanah = true;
        sedanglompat = false;
        animator.setFlag(flags::lompat, false);
    }
    if (c.tag == tags::musuh && !bertahan) darah -= darahberkurang;
    // Paper costs three units and sliding avoids it, while "musuh" costs one and hits a sliding
    // hero too. With darahberkurang = 5 that is 15 against 5, and healing gives 5 back.
    if (c.tag == tags::kertas && !bertahan && !sedangmeluncur) darah -= 3 * darahberkurang;
    if (c.tag == tags::heal) darah += darahberkurang;  // no upper bound
}

void CharacterAnimation::contactEnd(const Contact& c) {
    // Leaving any one ground piece counts as leaving the ground.
    if (c.tag == tags::tanah) menyentuhtanah = false;
}

// Gives 2.1 seconds of immunity and spawns the shield where the hero stands at that moment.
void CharacterAnimation::Imun() {
    bertahan = true;
    startTask<&CharacterAnimation::JedaBertahan>(2.1f);
    const Vec3 p = object().position();
    game().spawn(manashieldto, {p.x, p.y, -5.0f});
}

void CharacterAnimation::JedaBertahan() { bertahan = false; }

// The two tasks run side by side: the animation flag falls after 3.5 seconds and the star is
// hidden 1.2 seconds later.
void CharacterAnimation::jurus2() {
    bintangjatuh.show();
    animator.setFlag(flags::jurus, true);
    startTask<&CharacterAnimation::BolehPanggil>(3.5f);
    startTask<&CharacterAnimation::BolehPanggil2>(4.7f);
}

void CharacterAnimation::BolehPanggil() { animator.setFlag(flags::jurus, false); }

void CharacterAnimation::BolehPanggil2() { bintangjatuh.hide(); }

// Grants the same immunity as Imun and places the skeleton two units to the right. The animation
// flag outlasts the immunity by 0.4 seconds.
void CharacterAnimation::panggilskeleton() {
    bertahan = true;
    startTask<&CharacterAnimation::JedaBertahan>(2.1f);
    const Vec3 p = object().position();
    game().spawn(skeleton, {p.x + 2.0f, p.y, -5.0f});
    animator.setFlag(flags::panggiltengkorak, true);
    startTask<&CharacterAnimation::BolehPanggil3>(2.5f);
}

void CharacterAnimation::BolehPanggil3() { animator.setFlag(flags::panggiltengkorak, false); }

void CharacterAnimation::Mati() {
    // Tests for zero or less because a hit can jump past zero, such as 10 - 15 = -5.
    if (shared(game()).CharacterAnimation.darah <= 0) game().destroy(object());
}

}  // namespace wr
