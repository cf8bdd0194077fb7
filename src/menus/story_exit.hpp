#pragma once
// What leaving the story into the run means, shared by the story's own buttons (tombolhelphim)
// and the Skip button of the welcome and the story (SkipStory), so that both ways land alike.

namespace wr {

class Game;

// The first-run sequence counts as shown (saves "gas" = "bukandorun") and character 1 is
// chosen, so the first run, reached from the story, plays the first cat.
void markStoryShown(const Game& game);

// The run, time scale 1.
void leaveStoryForRun(const Game& game);

}  // namespace wr
