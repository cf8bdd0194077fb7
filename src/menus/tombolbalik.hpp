#pragma once
// The main menu's buttons into the shop hub, the heart shop and the info pages, and the way
// back to the main menu from the other menu scenes. Each sets the time scale to 1.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class tombolbalik : public Component {
public:
    static constexpr std::string_view typeName = "tombolbalik";
    static void describe(TypeBuilder<tombolbalik>& type);

    void gantiscene0();     // main menu
    void prashop();         // shop hub
    void gantishopheart();  // heart shop
    void info();            // info pages
};

}  // namespace wr
