#pragma once
// Tunnel spawner: after an initial delay, copies `obstacle` at its own current position each
// time its fixed countdown runs out, and switches the tunnel sound `audio` on. Each spawn
// starts its own `offaudio`, and whichever pending one ends first switches the sound off,
// even when a later spawn had switched it on again.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class terowonganCall : public Component {
public:
    Template obstacle;               // what is copied
    Object audio;                    // sound object, on while shown
    float timeBtwSpawn = 0.0f;       // countdown to the next spawn; may fall below 0
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each spawn
    float panggilawal = 0.0f;        // initial delay before the first spawn
    bool panggil = false;            // permission to spawn; once set it stays set

    static constexpr float kSoundSeconds = 65.0f;  // how long a spawn keeps the sound on

    static constexpr std::string_view typeName = "terowonganCall";
    static void describe(TypeBuilder<terowonganCall>& type);

    void tick() override;

private:
    void BolehPanggil();
    void offaudio();
};

}  // namespace wr
