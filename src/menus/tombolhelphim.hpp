#pragma once
// The buttons at the end of the story: into the run, or back to the main menu.
//
// Its start step marks the first-run sequence as shown (saves "gas" = "bukandorun") and
// preselects character 1, so the first run, reached from the story, plays the first cat.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class tombolhelphim : public Component {
public:
    static constexpr std::string_view typeName = "tombolhelphim";
    static void describe(TypeBuilder<tombolhelphim>& type);

    void start() override;

    void gantiscene();   // the run, time scale 1
    void gantiscene2();  // the main menu, time scale 1
};

}  // namespace wr
