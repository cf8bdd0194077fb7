/*
 * Plays sounds by showing sound objects and stops them by hiding them. Cues come from two sides:
 * tick reads the shared run state (hearts, pause, pickup flags), and the jump, imun and bintang
 * actions are called from outside. What is shown for a limited time gets a timed task that hides
 * it again. The end of the run is handled once, guarded by selesai, and from the next tick on the
 * shared state is no longer acted on.
 */
#include "feedback/AudioManager.hpp"

#include "engine/runtime/type_builder.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void AudioManager::describe(TypeBuilder<AudioManager>& type) {
    type.field("audiobackground1", &AudioManager::audiobackground1)
        .field("audiobackground", &AudioManager::audiobackground)
        .field("audiomshhancur", &AudioManager::audiomshhancur)
        .field("audiolompat", &AudioManager::audiolompat)
        .field("audioimun", &AudioManager::audioimun)
        .field("highscore", &AudioManager::highscore)
        .field("gameover1", &AudioManager::gameover1)
        .field("gameover2", &AudioManager::gameover2)
        .field("audiobintang", &AudioManager::audiobintang)
        .field("audiopotion", &AudioManager::audiopotion)
        .field("audioduit", &AudioManager::audioduit)
        .state("selesai", &AudioManager::selesai)
        .action("jump", &AudioManager::jump)
        .action("imun", &AudioManager::imun)
        .action("bintang", &AudioManager::bintang);
}

void AudioManager::start() {
    // The opening music is hidden by this one task after 65 s; tick never touches
    // audiobackground1, so neither a pause nor the game over cuts it short.
    startTask<&AudioManager::off>(65.0f);
    audiobackground1.show();
}

void AudioManager::off() { audiobackground1.hide(); }

void AudioManager::tick() {
    SharedFields& s = shared(game());
    if (selesai) return;  // after the game over only the tasks already started go on
    // Runs in the first tick that finds no hearts left. That tick still goes on through the pause
    // and pickup rules below, since the early return only takes effect from the next one.
    if (s.nyawa.health <= 0) {
        selesai = true;
        audiobackground.hide();
        audiomshhancur.hide();
        game().destroy(audiobackground);
        gameover2.hide();
        if (s.score.highscoree) {
            highscore.show();
            // The high-score sound gives way to gameover2 after 1.3 s, the ordinary one after 6 s.
            // Both follow-ups are tasks because tick does nothing more once selesai is set.
            startTask<&AudioManager::gameoverlagu3>(1.3f);
        } else {
            gameover1.show();
            startTask<&AudioManager::gameoverlagu2>(6.0f);
        }
    }
    // Read ispause the other way round from its name: false stops the music, true means the run is
    // going and keeps it shown.
    if (!s.pause.ispause) {
        audiobackground.hide();
        audiomshhancur.hide();
    }
    if (s.pause.ispause) audiobackground.show();
    // While a flag is up, every tick starts one more "off" (a pause piles them up); an off
    // only hides its sound and lowers its flag, so starts merged in a pause run once.
    if (s.efekhatipotion.audiohati) {
        audiopotion.show();
        startIdempotentTask<&AudioManager::audiohatioff>(1.0f);
    }
    if (s.tulangikan2.audiouang) {
        audioduit.show();
        startIdempotentTask<&AudioManager::audiouangoff>(1.0f);
    }
}

void AudioManager::gameoverlagu3() {
    gameover2.show();
    highscore.hide();
}

void AudioManager::gameoverlagu2() {
    gameover2.show();
    gameover1.hide();
}

void AudioManager::audiohatioff() {
    audiopotion.hide();
    // Lowering the shared flag matters as much as hiding: while it is up, tick would show the
    // sound again in the next frame.
    shared(game()).efekhatipotion.audiohati = false;
}

void AudioManager::audiouangoff() {
    audioduit.hide();
    shared(game()).tulangikan2.audiouang = false;
}

void AudioManager::jump() {
    startTask<&AudioManager::nonaktifjump>(0.2f);
    audiolompat.show();
}

void AudioManager::imun() {
    startTask<&AudioManager::nonaktifimun>(1.5f);
    audioimun.show();
}

void AudioManager::bintang() {
    startTask<&AudioManager::nonaktifbintang>(4.7f);
    audiobintang.show();
}

void AudioManager::nonaktifjump() { audiolompat.hide(); }
void AudioManager::nonaktifimun() { audioimun.hide(); }
void AudioManager::nonaktifbintang() { audiobintang.hide(); }

}  // namespace wr
