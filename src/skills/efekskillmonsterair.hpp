#pragma once
// A delayed skill effect: 0.7 s after its object started it spawns `efek1` beside the object
// (where the object is by then) and plays `audio` for 5 s. Hiding or removing the object
// first ends both steps: nothing is spawned, or nothing hides the sound any more.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class efekskillmonsterair : public Component {
public:
    Template efek1;  // the effect spawned
    Object audio;    // a sound object shown for 5 s

    static constexpr std::string_view typeName = "efekskillmonsterair";
    static void describe(TypeBuilder<efekskillmonsterair>& type);

    void start() override;

private:
    void nonaktifefek();
    void nonaktifefek2();
};

}  // namespace wr
