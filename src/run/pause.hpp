#pragma once
// Pause and resume of the run (Escape or the pause button), the game-over menu while the
// hearts are gone, that menu's scene changes, the character-change flag, and the speed keys
// M (x5), N (x1) and B (x20).

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class pause : public Component {
public:
    Object pauseMenuUI;  // the pause panel
    Object keMenuUI;     // the game-over menu
    Object loncatskill;  // the jump and skill controls, hidden while paused

    static constexpr std::string_view typeName = "pause";
    static void describe(TypeBuilder<pause>& type);

    void start() override;
    void tick() override;

    void tombolpause();
    void pausee();
    void resume();
    void kemenu();
    void kemenu2();
    void masuk();
    void menugantikarakter();
    void gantikarakter1();
    void gantikarakter2();
};

}  // namespace wr
