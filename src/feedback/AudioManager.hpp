#pragma once
// The run's sound cues: the background music, its stop at a pause and at the end of the run,
// the game-over sounds, the pickup sounds asked for through class-level flags, and the jump
// and skill sounds played by buttons.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class AudioManager : public Component {
public:
    Object audiobackground1;  // music of the first 65 s of a run
    Object audiobackground;   // music while the run is running
    Object audiomshhancur;    // only ever stopped here: at a pause and at the end of the run
    Object audiolompat;       // jump
    Object audioimun;         // shield skill
    Object highscore;         // game over after a new high score
    Object gameover1;         // game over of any other run
    Object gameover2;         // follows either game-over sound
    Object audiobintang;      // falling-star skill
    Object audiopotion;       // heart potion pickup
    Object audioduit;         // fish-bone pickup
    bool selesai = false;     // the game-over rule has run in this run

    static constexpr std::string_view typeName = "AudioManager";
    static void describe(TypeBuilder<AudioManager>& type);

    void start() override;
    void tick() override;

    void jump();
    void imun();
    void bintang();

private:
    void off();
    void nonaktifjump();
    void nonaktifimun();
    void nonaktifbintang();
    void gameoverlagu2();
    void gameoverlagu3();
    void audiohatioff();
    void audiouangoff();
};

}  // namespace wr
