/*
 * A delayed task shows the button and tick takes it away once `until` is active. The two can come
 * in either order, and done_ settles it: once set, it is not cleared, and the task checks it.
 */
#include "menus/SkipStory.hpp"

#include <string>

#include "engine/runtime/type_builder.hpp"
#include "menus/story_exit.hpp"

namespace wr {

void SkipStory::describe(TypeBuilder<SkipStory>& type) {
    type.field("button", &SkipStory::button)
        .field("delay", &SkipStory::delay)
        .field("until", &SkipStory::until)
        .action("skip", &SkipStory::skip);
    type.check([](const SkipStory& s, const ObjectShape&) -> std::string {
        return s.delay >= 0.0f ? std::string() : "field \"delay\": must not be negative";
    });
}

void SkipStory::start() {
    button.hide();
    startTask<&SkipStory::showButton>(delay);
}

void SkipStory::tick() {
    if (done_ || !until.active()) return;
    button.hide();
    done_ = true;
}

// With a delay of 1 s and `until` active at 0.5 s, done_ is already true here, so the button stays
// hidden.
void SkipStory::showButton() {
    if (!done_) button.show();
}

void SkipStory::skip() {
    markStoryShown(game());
    leaveStoryForRun(game());
}

}  // namespace wr
