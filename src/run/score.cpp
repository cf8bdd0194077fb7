#include "run/score.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {
// Wait before the credit counts as done. Tasks resume only after the ticks of a frame in
// which game time advanced, so the credit is made in two or three frames.
constexpr float kCreditWait = 0.00028f;
}  // namespace

void score::describe(TypeBuilder<score>& type) {
    type.state("scoreText", &score::scoreText)
        .field("highscoreText", &score::highscoreText)
        .field("pointPerSecond", &score::pointPerSecond)
        .state("scoremati", &score::scoremati)
        .state("can", &score::can)
        .state("berenti", &score::berenti)
        .field("highscore", &score::highscore);
}

void score::start() {
    scoreText = object();
    shared(game()).score.scoreCount = 0.0f;
    highscoreText.setText("HighScore : " + numberText(game().store().get(keys::HighScore, 0.0f)));
    shared(game()).score.jumlahuanguang = game().store().get(keys::Uangikan, 0.0f);
    can = false;
    berenti = false;
}

void score::tick() {
    Store& store = game().store();
    SharedFields::ScoreFields& s = shared(game()).score;
    const bool lost = shared(game()).nyawa.health <= 0;

    // Development key: forget the high score (the label keeps its text).
    if (game().keyPressed(Key::A)) {
        scoremati = 0.0f;
        store.set(keys::HighScore, 0.0f);
    }

    if (!berenti) s.scoreCount += pointPerSecond * game().frameTime();
    shownScore_.show(scoreText, "Score : ", roundHalfEven(s.scoreCount));

    if (lost) {
        berenti = true;
        scoremati = s.scoreCount;
        highscore.show();
        game().setTimeScale(1.0f);
    }

    // Game-over credit: a third of the fish bones, again in every tick until a
    // tekscolldown has resumed.
    if (lost && !can) {
        const float stored = store.get(keys::Uangikan, 0.0f);
        s.jumlahuanguang = stored + shared(game()).tekstulangikan.jumlahuang / 3.0f;
        store.set(keys::Uangikan, s.jumlahuanguang);
        startTask<&score::tekscolldown>(kCreditWait);
    }

    if (scoremati > store.get(keys::HighScore, 0.0f)) {
        const float best = roundHalfEven(scoremati);
        store.set(keys::HighScore, best);
        highscoreText.setText("New HighScore : " + numberText(best));
        s.highscoree = true;
    }
}

void score::tekscolldown() { can = true; }

}  // namespace wr
