#pragma once
// An enemy's death effects and sound: at once on a hero contact, and after a skill object's
// contact with a delay (effects after `waktuhancur`, sound after 1 s for 0.3 s).

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class efekmatimusuh : public Component {
public:
    Template efek1;            // first death effect
    Template efek2;            // second death effect
    Object audio;              // the death sound, playing while shown
    bool can = true;           // armed: hero contacts still cause effects
    float waktuhancur = 1.2f;  // delay of the effects after a skill object's contact, seconds

    static constexpr std::string_view typeName = "efekmatimusuh";
    static void describe(TypeBuilder<efekmatimusuh>& type);

    void start() override;
    void contactBegin(const Contact& c) override;

private:
    // Both effects at the object's position now, at z -5.
    void spawnEffects();
    void ihim();
    void jurus2();
    void nonaktif();
};

}  // namespace wr
