#pragma once
// The saved progress in the browser: the same JSON document as the desktop's save.json, kept
// as text under one storage name and written at the same moments.
//
// A document that cannot be read as a save is moved aside under "<name>.corrupt-<UTC time>"
// (with -1, -2... when taken), one line goes to the error stream (the browser's console), and
// the game starts from defaults. A damaged document never keeps the game from saving, however
// large it is. In order:
//   1. The page takes it for IndexedDB (TextStorage::keepDamaged), which stores it in the
//      background; the document leaves local storage at once.
//   2. Without IndexedDB: a copy beside it in local storage, then the document is removed.
//   3. No room for that: the document gives up its own room, and as much of it as fits while
//      leaving room to save (all of it, or a first part under "<copy name>.cut") is kept in
//      local storage. When IndexedDB fails in the background, the page does the same
//      (keepDamagedInStorage).
// Only a storage that takes no writes at all leaves the document in place; saving is then
// refused for the session (it would fail anyway, and must never overwrite it).

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "engine/save/save_slot.hpp"
#include "frontends/web/text_storage.hpp"
#include "engine/save/key_info.hpp"

namespace wr::web {

// Room left free in local storage when a damaged document is kept there (it only ever needs a
// few KB: the save and the settings): a check entry this long is written beside the copy.
inline constexpr std::size_t kRoomToSave = 64 * 1024;

// Where a damaged document went.
struct KeptCopy {
    enum class Place {
        Nowhere,      // nothing was kept (or nothing was damaged)
        Page,         // handed to the page for IndexedDB
        Storage,      // whole, in local storage
        StoragePart,  // a first part of it, in local storage under a name ending ".cut"
    };
    Place place = Place::Nowhere;
    std::string name;
    std::size_t bytes = 0;  // of UTF-8 kept
    std::size_t of = 0;     // of the whole document
};

// Keeps as much of `text` as fits in `storage` beside kRoomToSave of free room, after the
// document's own entry was removed: all of it under `name`, else the longest first part found
// (cut between characters) under "<name>.cut". Place::Nowhere when not even a little fits.
KeptCopy keepWhatFits(TextStorage& storage, const std::string& name, std::string_view text);

// The page could not store a damaged document in IndexedDB (`reason`): keeps what fits of it
// in local storage, and says what it did in one line on `err`.
KeptCopy keepDamagedInStorage(TextStorage& storage, const std::string& name, std::string_view text,
                              std::string_view reason, std::ostream& err);

class BrowserSave final : public SaveSlot {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `known`: the keys whose types are checked (the game's save keys, from its definition);
    // the span and the storage must outlive this.
    BrowserSave(TextStorage& storage, std::string name, std::span<const keys::KeyInfo> known, Clock clock = {});

    LoadResult load(Store& store, std::ostream& err) override;
    bool save(const Store& store, std::ostream& err) override;
    // Starting over: the saved document goes where a damaged one would (IndexedDB through the
    // page, else a copy beside it in local storage) under "<name>.corrupt-<UTC time>", and
    // leaves `name`. Never cut short: when neither place takes it whole, it stays and this
    // returns false after one line.
    bool keepAside(std::ostream& err) override;

    const std::string& name() const { return name_; }
    // Where the last load kept a bad document; empty when it kept none.
    const std::string& corruptCopy() const { return kept_.name; }
    const KeptCopy& keptCopy() const { return kept_; }
    bool canSave() const { return !blocked_; }

private:
    LoadResult setAside(const std::string& text, const std::string& problem, std::ostream& err);
    // A free name for a copy set aside now; empty when every one is taken.
    std::string asideName();

    TextStorage& storage_;
    std::string name_;
    std::span<const keys::KeyInfo> known_;
    Clock clock_;
    KeptCopy kept_;
    bool blocked_ = false;
    bool blockReported_ = false;
    bool failureReported_ = false;
};

}  // namespace wr::web
