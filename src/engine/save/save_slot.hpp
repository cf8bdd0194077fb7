#pragma once
// Where a front end keeps the saved progress: a file on the desktop (save_file.hpp), the
// browser's local storage on the web. Every kind keeps the same document and the same
// promise: progress is never thrown away quietly, and a save that cannot be read is kept
// aside, not overwritten.

#include <chrono>
#include <ostream>
#include <string>

#include "engine/save/store.hpp"

namespace wr {

enum class LoadResult {
    Loaded,      // the store now holds the saved values
    Recovered,   // the save was missing or bad; the store holds the previous one (a backup)
    Missing,     // no save yet; the store is empty
    Corrupt,     // what was saved was not a valid save: it was kept aside (or, when it could
                 // not be, saving is off)
    Unreadable,  // the save exists but could not be read; it is left alone, saving is off
};

class SaveSlot {
public:
    virtual ~SaveSlot() = default;
    // Replaces the store's contents with the saved ones. On anything but Loaded or Recovered
    // the store is left empty. Problems are one line each on `err`; never throws.
    virtual LoadResult load(Store& store, std::ostream& err) = 0;
    // Writes the whole store. Returns false, after one line on `err`, when it did not happen.
    virtual bool save(const Store& store, std::ostream& err) = 0;
    // The save at exit, the last one of the session: a kind that holds back retries of a
    // failed save tries this one regardless, and says when it fails.
    virtual bool saveAtExit(const Store& store, std::ostream& err) { return save(store, err); }
    // The player starts over: what is saved now is set aside as a damaged save would be (kept,
    // never deleted), so that the next load finds no progress; nothing saved is fine too.
    // False, after one line on `err`, when it could not be set aside: it is then left as it
    // was, and the caller must not save over it. A kind that keeps nothing aside refuses.
    virtual bool keepAside(std::ostream& err) {
        err << "Cannot start over: this save cannot be set aside\n";
        return false;
    }
};

// A moment as the names of kept-aside saves give it: 20261223T184500Z.
std::string saveTimeStamp(std::chrono::system_clock::time_point when);

}  // namespace wr
