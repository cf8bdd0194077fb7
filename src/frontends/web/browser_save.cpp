/*
 * Loads, saves and sets aside one named text entry of the browser's storage. load reads the entry
 * into a map of its own and hands unreadable text to setAside, which tries one place after another
 * until one takes it or nothing is left to try. When setAside has to leave the text where it is,
 * it sets blocked_, and save and keepAside then refuse to touch the entry until another load
 * clears the flag. Free room is measured by trial: keepWhatFits writes entries of different
 * lengths and removes them again before the final write.
 */
#include "frontends/web/browser_save.hpp"

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>

#include "engine/save/save_text.hpp"

namespace wr::web {

namespace {

// asideName tries the bare name and then -1 to -99, so one time stamp offers a hundred names.
constexpr int kMaxCorruptSuffix = 99;

// Where a first part may end: not inside a character of several UTF-8 bytes.
std::size_t characterBoundary(std::string_view text, std::size_t n) {
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // A byte of the form 10xxxxxx continues a character, so the loop backs up to that character's
    // first byte: "é" is C3 A9, and a cut at 1 becomes 0. The full length comes back unchanged, as
    // no byte follows it to be split.
    return n;
}

std::string partName(const std::string& name) { return name + ".cut"; }

// The reader's account of a problem quotes what it last read, which in a damaged document can
// be megabytes long: the console line keeps its start.
std::string shortened(const std::string& problem) {
    // Counted in bytes, before the three dots are added.
    constexpr std::size_t kLongest = 200;
    if (problem.size() <= kLongest) return problem;
    return problem.substr(0, characterBoundary(problem, kLongest)) + "...";
}

// Whether the first `n` bytes of `text` fit in the storage with kRoomToSave left over; leaves
// the storage as it found it.
bool fitsWithRoom(TextStorage& storage, const std::string& name, std::string_view text, std::size_t n) {
    // The trial uses the key of the final write, so that its name takes up the same room.
    const std::string key = n == text.size() ? name : partName(name);
    const std::string room = name + ".room";
    // The filler is written while the text is still there, so the two must fit together; when the
    // text is refused, the filler is not tried.
    const bool fits = storage.set(key, std::string(text.substr(0, n))) &&
                      storage.set(room, std::string(kRoomToSave, ' '));
    // Both removals run after a refused write too, since anything left behind would shrink the
    // room for the next trial.
    storage.remove(room);
    storage.remove(key);
    return fits;
}

std::string describe(const KeptCopy& kept) {
    if (kept.place == KeptCopy::Place::StoragePart) {
        return "kept its first " + std::to_string(kept.bytes) + " of " + std::to_string(kept.of) +
               " bytes in localStorage as " + kept.name;
    }
    return "kept it in localStorage as " + kept.name;
}

}  // namespace

KeptCopy keepWhatFits(TextStorage& storage, const std::string& name, std::string_view text) {
    // Halving from the whole text finds a part that fits within half of the best; a few
    // bisections then bring it within 1/64 of the text (or 1 KB).
    std::size_t fits = 0;
    // The shortest length known not to fit. It starts one past the end, because the whole text has
    // not failed yet.
    std::size_t over = text.size() + 1;
    for (std::size_t n = text.size(); n > 0; n = characterBoundary(text, n / 2)) {
        if (fitsWithRoom(storage, name, text, n)) {
            fits = n;
            break;
        }
        over = n;
    }
    if (fits == 0) return {};
    // For 1,000,000 bytes of ASCII with room for 300,000, halving fails at 1,000,000 and 500,000
    // and fits at 250,000. The tolerance is 15,625, so the bisection tries 375,000, 312,500,
    // 281,250 and 296,875, and stops there with 312,500 as the length that failed.
    const std::size_t closeEnough = std::max<std::size_t>(1024, text.size() / 64);
    while (fits < text.size() && over - fits > closeEnough) {
        const std::size_t mid = characterBoundary(text, fits + (over - fits) / 2);
        // Backing up over a long run of continuation bytes can bring mid to fits or below it;
        // without this break the loop could repeat the same step for ever.
        if (mid <= fits) break;
        if (fitsWithRoom(storage, name, text, mid)) {
            fits = mid;
        } else {
            over = mid;
        }
    }
    KeptCopy kept;
    kept.place = fits == text.size() ? KeptCopy::Place::Storage : KeptCopy::Place::StoragePart;
    kept.name = fits == text.size() ? name : partName(name);
    kept.bytes = fits;
    kept.of = text.size();
    // The trials removed their entries, so the chosen part is written once more. If that write is
    // refused, the result is Place::Nowhere, never a name with nothing under it.
    if (!storage.set(kept.name, std::string(text.substr(0, fits)))) return {};
    return kept;
}

KeptCopy keepDamagedInStorage(TextStorage& storage, const std::string& name, std::string_view text,
                              std::string_view reason, std::ostream& err) {
    // Done before the line is written, since the wording depends on where the copy ended up.
    KeptCopy kept = keepWhatFits(storage, name, text);
    err << "Could not keep the damaged " << name << " in IndexedDB (" << reason << "); ";
    if (kept.place == KeptCopy::Place::Nowhere) {
        err << "localStorage has no room for any of its " << text.size() << " bytes either, so it is lost\n";
    } else {
        err << describe(kept) << '\n';
    }
    return kept;
}

BrowserSave::BrowserSave(TextStorage& storage, std::string name, std::span<const keys::KeyInfo> known, Clock clock)
    : storage_(storage), name_(std::move(name)), known_(known), clock_(std::move(clock)) {}

LoadResult BrowserSave::load(Store& store, std::ostream& err) {
    kept_ = {};
    blocked_ = false;
    blockReported_ = false;
    // Emptied before anything is read, so a missing or damaged document leaves defaults and not
    // the values of an earlier load.
    store.replaceAll({});
    const std::optional<std::string> text = storage_.get(name_);
    if (!text) return LoadResult::Missing;

    Store::Map values;
    std::string problem;
    // The reader fills a separate map, so values read before the point of damage never reach the
    // store.
    if (readSaveText(*text, known_, values, problem)) {
        store.replaceAll(std::move(values));
        return LoadResult::Loaded;
    }
    return setAside(*text, problem, err);
}

std::string BrowserSave::asideName() {
    const std::string base = name_ + ".corrupt-" + saveTimeStamp(clock_ ? clock_() : std::chrono::system_clock::now());
    for (int n = 0; n <= kMaxCorruptSuffix; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        // Both the whole copy's name and its ".cut" name must be free, because keepWhatFits
        // decides only later which of them it uses.
        if (!storage_.get(candidate) && !storage_.get(partName(candidate))) return candidate;
    }
    return {};
}

bool BrowserSave::keepAside(std::ostream& err) {
    // The entry still holds the damaged document that setAside could not move, and it stays
    // protected from starting over as well.
    if (blocked_) {
        err << "Cannot start over: " << name_ << " could not be read or kept aside, and is kept as it is\n";
        return false;
    }
    const std::optional<std::string> text = storage_.get(name_);
    if (!text) {
        err << "Starting over: there was no saved progress in " << name_ << '\n';
        return true;
    }
    const std::string target = asideName();
    if (target.empty()) {
        err << "Cannot start over: every name for a copy of " << name_ << " is taken; kept the progress as it is\n";
        return false;
    }
    if (storage_.keepDamaged(target, *text)) {
        // The entry is removed only after a place has accepted the full text; the failing paths
        // leave it untouched.
        storage_.remove(name_);
        err << "Starting over: moved the saved progress out of localStorage into IndexedDB as " << target << '\n';
        return true;
    }
    if (storage_.set(target, *text)) {
        storage_.remove(name_);
        err << "Starting over: kept the saved progress in localStorage as " << target << '\n';
        return true;
    }
    err << "Cannot start over: there is no room to keep a copy of " << name_ << "; kept the progress as it is\n";
    return false;
}

LoadResult BrowserSave::setAside(const std::string& text, const std::string& problem, std::ostream& err) {
    const std::string damaged = "Saved progress " + name_ + " is damaged (" + shortened(problem) + ")";
    const std::string target = asideName();

    if (target.empty()) {
        // From here save and keepAside refuse, and canSave is false, until the next load.
        blocked_ = true;
        err << damaged
            << " and could not be kept aside (every name for a copy is taken); left it in place, "
               "starting with empty progress and not saving this session\n";
        return LoadResult::Corrupt;
    }

    if (storage_.keepDamaged(target, text)) {
        storage_.remove(name_);
        kept_ = {KeptCopy::Place::Page, target, text.size(), text.size()};
        err << damaged << "; moved it out of localStorage into IndexedDB as " << target
            << " and started with empty progress\n";
        return LoadResult::Corrupt;
    }

    if (storage_.set(target, text)) {
        storage_.remove(name_);
        kept_ = {KeptCopy::Place::Storage, target, text.size(), text.size()};
        err << damaged << "; kept it as " << target << " and started with empty progress\n";
        return LoadResult::Corrupt;
    }

    // Rewriting the document over itself needs no more room: a storage that refuses even that
    // takes no writes at all, so neither a copy nor a save could be written.
    if (!storage_.set(name_, text)) {
        blocked_ = true;
        err << damaged
            << " and could not be kept aside (the browser's storage takes no writes); left it in "
               "place, starting with empty progress and not saving this session\n";
        return LoadResult::Corrupt;
    }

    // No room beside it: it gives up its own room to what of it fits.
    storage_.remove(name_);
    // The entry is already gone at this point, so its room counts towards what fits, and this copy
    // is all that remains of the document.
    kept_ = keepWhatFits(storage_, target, text);
    if (kept_.place == KeptCopy::Place::Nowhere) {
        err << damaged << "; there is no room in localStorage for any of its " << text.size()
            << " bytes, so dropped it and started with empty progress\n";
    } else {
        err << damaged << " and too large to copy beside itself; " << describe(kept_)
            << " and started with empty progress\n";
    }
    return LoadResult::Corrupt;
}

bool BrowserSave::save(const Store& store, std::ostream& err) {
    if (blocked_) {
        // One line per load is enough, as later calls would fail for the same reason.
        if (!blockReported_) {
            blockReported_ = true;
            err << "Not saving progress: " << name_
                << " could not be read or kept aside, and saving would overwrite it\n";
        }
        return false;
    }
    std::string text;
    std::string problem;
    if (!writeSaveText(store.values(), text, problem)) {
        err << "Could not save progress to " << name_ << ": " << problem << '\n';
        return false;
    }
    if (!storage_.set(name_, text)) {
        // Said once: the program offers the save again every frame until it goes through.
        if (!failureReported_) {
            failureReported_ = true;
            err << "Could not save progress to " << name_
                << ": the browser's storage refused it (full or turned off)\n";
        }
        return false;
    }
    // A save that went through arms the message again, so a later refusal is reported anew.
    failureReported_ = false;
    return true;
}

}  // namespace wr::web
