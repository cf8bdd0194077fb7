#pragma once
// The character shop's preview cat: plays the skill of character 2 (the falling star) or
// character 3 (the skeleton) if that character was bought since the program started, and
// answers with the failure cue otherwise, even for a character owned from an earlier start.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class animasikucingshop : public Component {
public:
    Object tengorak;   // the preview skull; hancurtengkorakshop removes it 3 s after it is shown
    Object audio;      // success cue
    Object audiofail;  // failure cue

    static constexpr std::string_view typeName = "animasikucingshop";
    static void describe(TypeBuilder<animasikucingshop>& type);

    void start() override;

    void jurus2();
    // Once the skull is gone the flag and the success cue still play, with no skull.
    void panggilskeleton();

private:
    void BolehPanggil();   // "jurus" off
    void BolehPanggil3();  // "panggiltengkorak" off
    void audiosukses();    // success cue off
    void audiofaill();     // failure cue off
    void failCue();

    Object animator;  // own state machine, taken at the start step
};

}  // namespace wr
