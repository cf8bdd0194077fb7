/*
 * Watches the cue once a frame and runs a timer that hides the note again.
 */
#include "shop/RefusalNote.hpp"

#include <string>

#include "engine/runtime/type_builder.hpp"

namespace wr {

void RefusalNote::describe(TypeBuilder<RefusalNote>& type) {
    type.field("cue", &RefusalNote::cue).field("note", &RefusalNote::note).field("seconds", &RefusalNote::seconds);
    type.check([](const RefusalNote& r, const ObjectShape&) -> std::string {
        return r.seconds > 0.0f ? std::string() : "field \"seconds\": must be greater than 0";
    });
}

void RefusalNote::start() { note.hide(); }

void RefusalNote::tick() {
    const bool shown = cue.active();
    const double now = game().time();
    // Only the change from hidden to shown starts the time, so a cue that stays up does not extend
    // it.
    if (shown && !cueWasShown_) {
        hideAt_ = now + static_cast<double>(seconds);
        note.show();
    }
    cueWasShown_ = shown;
    // A negative `hideAt_` means no hide is due.
    if (hideAt_ >= 0.0 && now >= hideAt_) {
        note.hide();
        hideAt_ = -1.0;
    }
}

}  // namespace wr
