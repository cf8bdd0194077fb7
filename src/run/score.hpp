#pragma once
// The run's score: grows with game time and shows on the component's own label; when the
// hearts are gone it stops, shows the high-score object, stores a beaten high score and
// credits a third of the fish bones to the stored fish money.

#include <string_view>

#include "engine/runtime/component.hpp"
#include "state/number_label.hpp"

namespace wr {

class score : public Component {
public:
    Object scoreText;             // the score label: the component's own object, taken at start
    Object highscoreText;         // the high-score label
    float pointPerSecond = 0.0f;  // score per second of game time
    float scoremati = 0.0f;       // final score of the run; 0 until the run is lost
    bool can = false;             // the game-over credit is done (set by tekscolldown)
    bool berenti = false;         // the score is stopped
    Object highscore;             // shown once the run is lost

    static constexpr std::string_view typeName = "score";
    static void describe(TypeBuilder<score>& type);

    void start() override;
    void tick() override;

private:
    void tekscolldown();

    NumberLabel shownScore_;
};

}  // namespace wr
