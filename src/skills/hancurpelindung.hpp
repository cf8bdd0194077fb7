#pragma once
// The protective shield of skill 1: keeps the anchor tagged "pelindung" just above the hero,
// follows it at `speed` and removes itself 2.1 s after it started, when the skill's
// protection of the hero ends. A shield whose own object is the anchor sits on it exactly.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurpelindung : public Component {
public:
    float speed = 0.0f;  // the most it moves per second of game time towards the anchor
    Object player;       // the hero, found at the start step
    Object pelindung;    // the anchor, found at the start step

    static constexpr std::string_view typeName = "hancurpelindung";
    static void describe(TypeBuilder<hancurpelindung>& type);

    void start() override;
    void tick() override;
};

}  // namespace wr
