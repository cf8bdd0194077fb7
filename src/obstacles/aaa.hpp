#pragma once
// Scrolls its object to the left at `speed`, as bergerak does. It derives from the menu
// component TEST and takes over its wake step: every object carrying it, spawned copies
// included, runs the first-run check when it wakes, and so may request the first-run scene.

#include <string_view>

#include "menus/TEST.hpp"

namespace wr {

class aaa : public TEST {
public:
    float speed = 0.0f;  // units per second

    static constexpr std::string_view typeName = "aaa";
    static void describe(TypeBuilder<aaa>& type);

    void tick() override;
};

}  // namespace wr
