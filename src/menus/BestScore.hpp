#pragma once
// Looks only: the best score kept in the saved progress, shown on a label ("Best 120"), so a
// player sees what to beat before a run and not only on the game-over panel. It writes nothing.

#include <string_view>

#include "engine/runtime/component.hpp"
#include "state/number_label.hpp"

namespace wr {

class BestScore : public Component {
public:
    Object label;  // the object whose label shows the best score

    static constexpr std::string_view typeName = "BestScore";
    static void describe(TypeBuilder<BestScore>& type);

    void tick() override;

private:
    NumberLabel shown_;
};

}  // namespace wr
