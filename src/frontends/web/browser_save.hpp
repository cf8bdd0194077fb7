#pragma once
// The saved progress in the browser: the same JSON document as the desktop's save.json, kept
// as text under one storage name and written at the same moments.
//
// A document that cannot be read as a save is kept aside under "<name>.corrupt-<UTC time>"
// (with -1, -2... when taken), one line goes to the error stream (the browser's console), and
// the game starts from defaults. When it cannot be kept aside (storage full), it stays where
// it is and saving is refused for the session, so it is never overwritten.

#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "engine/save/save_slot.hpp"
#include "frontends/web/text_storage.hpp"
#include "engine/save/key_info.hpp"

namespace wr::web {

class BrowserSave final : public SaveSlot {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `known`: the keys whose types are checked (the game's save keys, from its definition);
    // the span and the storage must outlive this.
    BrowserSave(TextStorage& storage, std::string name, std::span<const keys::KeyInfo> known, Clock clock = {});

    LoadResult load(Store& store, std::ostream& err) override;
    bool save(const Store& store, std::ostream& err) override;

    const std::string& name() const { return name_; }
    // Where the last load kept a bad document; empty when it kept none.
    const std::string& corruptCopy() const { return corruptCopy_; }
    bool canSave() const { return !blocked_; }

private:
    TextStorage& storage_;
    std::string name_;
    std::span<const keys::KeyInfo> known_;
    Clock clock_;
    std::string corruptCopy_;
    bool blocked_ = false;
    bool blockReported_ = false;
    bool failureReported_ = false;
};

}  // namespace wr::web
