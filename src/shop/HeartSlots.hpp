#pragma once
// Looks only: the heart shop's row of heart slots, lit as far as the player owns slots. It
// reads the saved slot count every frame and writes nothing: neither the hearts nor the store
// (the run's hearts component, which the shop once borrowed for this, cut the hearts to the
// slots and stored a count of 0 when none was saved).

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"

namespace wr {

class HeartSlots : public Component {
public:
    std::vector<Object> hearts;  // one icon per slot, in slot order
    std::string picture;         // the picture of an owned slot

    static constexpr std::string_view typeName = "HeartSlots";
    static void describe(TypeBuilder<HeartSlots>& type);

    void tick() override;
};

}  // namespace wr
