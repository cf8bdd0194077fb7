#pragma once
// Shows the linked scene object `obstacle` on its first frame tick and then each time its
// fixed countdown runs out, and hides it 3 s after each show. With an interval under 3 s the
// object is shown again while still visible and hidden when any pending hide ends.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class transisi : public Component {
public:
    Object obstacle;                 // the linked object shown and hidden
    float timeBtwSpawn = 0.0f;       // countdown to the next show
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each show

    static constexpr float kShownSeconds = 3.0f;  // how long a show lasts

    static constexpr std::string_view typeName = "transisi";
    static void describe(TypeBuilder<transisi>& type);

    void tick() override;

private:
    void nonaktiftranseseh();
};

}  // namespace wr
