// Where the browser's save puts a damaged document, on a storage with a quota as a browser's
// local storage has one: the page's IndexedDB store when there is one, else a copy beside it,
// else as much of it as fits once it gave up its own room; and in every case but a storage
// that takes no writes at all, the game saves again in the same session.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/save_text.hpp"
#include "engine/save/store.hpp"
#include "frontends/web/browser_save.hpp"
#include "state/save_keys.hpp"

namespace wr::web {
namespace {

constexpr const char* kName = "whisker-run.save";
// The name ends in the UTC time of the load. makeSave fixes the clock at 1798051500, which is
// 2026-12-23 18:45:00 UTC, so the tests can compare the whole name.
constexpr const char* kCopy = "whisker-run.save.corrupt-20261223T184500Z";

// Local storage with a quota: names and texts together may not pass `capacity` bytes. The
// page's IndexedDB store takes damaged documents when `page` is set.
class QuotaStorage final : public TextStorage {
public:
    std::optional<std::string> get(const std::string& name) override {
        const auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& name, const std::string& text) override {
        // Only set is blocked: remove still works, so a load that removed the document before
        // finding that it cannot write would lose it here too.
        if (refuseAll) return false;
        const auto it = texts.find(name);
        // A replaced entry gives back its own name and text before the new ones are counted. A
        // refused write returns before the map is touched, so the old text stays readable.
        const std::size_t old = it == texts.end() ? 0 : name.size() + it->second.size();
        if (used() - old + name.size() + text.size() > capacity) return false;
        texts[name] = text;
        return true;
    }
    void remove(const std::string& name) override { texts.erase(name); }
    bool keepDamaged(const std::string& name, const std::string& text) override {
        if (!page) return false;
        handed[name] = text;
        return true;
    }

    std::size_t used() const {
        std::size_t n = 0;
        for (const auto& [name, text] : texts) n += name.size() + text.size();
        return n;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> handed;  // to the page's IndexedDB store
    std::size_t capacity = 1'000'000;
    bool page = false;
    bool refuseAll = false;
};

// Not JSON: what a write cut short or a stray extension leaves.
std::string damagedText(std::size_t size, char fill = 'x') {
    // The opening is 43 bytes long and ends inside a key that the default fill never closes, so
    // the text starts like a save and still cannot parse. A size under 43 would cut the opening
    // itself.
    std::string text = "{\"format\": \"whisker-run-save\", \"values\": {\"";
    text.resize(size, fill);
    return text;
}

BrowserSave makeSave(QuotaStorage& storage) {
    return BrowserSave(storage, kName, keys::all,
                       [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798051500)); });
}

std::size_t lines(const std::string& said) {
    return static_cast<std::size_t>(std::count(said.begin(), said.end(), '\n'));
}

// Saves a store with one value and reads it back from the storage.
void expectSavesAgain(QuotaStorage& storage, BrowserSave& save) {
    // The ASSERTs return from this helper alone; the calling test carries on after a failure here.
    Store store;
    store.setInt("nyawakucing", 3);
    std::ostringstream err;
    ASSERT_TRUE(save.canSave());
    ASSERT_TRUE(save.save(store, err)) << err.str();
    ASSERT_TRUE(storage.texts.count(kName));
    Store::Map read;
    std::string problem;
    ASSERT_TRUE(readSaveText(storage.texts.at(kName), keys::all, read, problem)) << problem;
    EXPECT_EQ(read.size(), 1u);
}

TEST(BrowserSaveTest, ADamagedDocumentGoesWhereThereIsRoomAndSavingGoesOn) {
    struct Case {
        const char* what;
        bool page;
        std::size_t size;
        std::size_t capacity;
        KeptCopy::Place place;
        const char* said;
    };
    // In the third row the document (16 + 600,000 bytes), the settings (22) and a copy (41 +
    // 600,000) would need 1,200,079 bytes, over the million; with the original removed, 600,063
    // are enough. In the fourth a whole copy would also fit that way, at 980,063, but it leaves
    // 19,937 bytes, which the row expects to be too little room to save.
    const Case cases[] = {
        {"the page takes it, however large", true, 3'000'000, 5'000'000, KeptCopy::Place::Page, "IndexedDB"},
        {"small, no page store: a copy beside it", false, 1'000, 1'000'000, KeptCopy::Place::Storage, "kept it as"},
        {"over half the quota: whole, once it gave up its room", false, 600'000, 1'000'000, KeptCopy::Place::Storage,
         "too large to copy beside itself"},
        {"too large to keep whole with room to save: its first part", false, 980'000, 1'000'000,
         KeptCopy::Place::StoragePart, "kept its first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuotaStorage storage;
        storage.page = c.page;
        storage.capacity = c.capacity;
        const std::string text = damagedText(c.size);
        // Put straight into the map, past the quota check in set: this is the state found at
        // start, not a write under test.
        storage.texts[kName] = text;
        storage.texts["whisker-run.settings"] = "{}";
        BrowserSave save = makeSave(storage);
        Store store;
        // A value already in the store shows that a corrupt load empties it; with an empty store
        // the check below would prove nothing.
        store.setInt("stale", 1);
        std::ostringstream err;

        EXPECT_EQ(save.load(store, err), LoadResult::Corrupt);
        EXPECT_TRUE(store.values().empty()) << "starts from defaults";
        EXPECT_EQ(lines(err.str()), 1u) << err.str();
        EXPECT_LT(err.str().size(), 600u) << "the line quotes none of the damaged text at length";
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(save.corruptCopy()), std::string::npos) << "the line names the copy";
        EXPECT_FALSE(storage.texts.count(kName)) << "the damaged document left its place";
        EXPECT_EQ(storage.texts.at("whisker-run.settings"), "{}") << "nothing else was touched";

        const KeptCopy& kept = save.keptCopy();
        EXPECT_EQ(kept.place, c.place);
        EXPECT_EQ(kept.of, text.size());
        switch (c.place) {
            case KeptCopy::Place::Page:
                EXPECT_EQ(kept.name, kCopy);
                EXPECT_EQ(storage.handed.at(kCopy), text);
                EXPECT_EQ(storage.texts.size(), 1u) << "localStorage freed at once: only the settings are left";
                break;
            case KeptCopy::Place::Storage:
                EXPECT_EQ(kept.name, kCopy);
                EXPECT_EQ(storage.texts.at(kCopy), text);
                break;
            case KeptCopy::Place::StoragePart: {
                EXPECT_EQ(kept.name, std::string(kCopy) + ".cut");
                const std::string& part = storage.texts.at(kept.name);
                EXPECT_EQ(part.size(), kept.bytes);
                EXPECT_EQ(text.compare(0, part.size(), part), 0) << "a first part, as it was";
                // As much as fits beside the room to save, within the search's closeness.
                const std::size_t best = c.capacity - kRoomToSave - kept.name.size() - storage.used() + part.size();
                EXPECT_LE(part.size(), best);
                // The search may stop short by 1/64 of the document plus 1,024 bytes: for 980,000
                // that is 15,312 + 1,024 = 16,336 bytes.
                EXPECT_GE(part.size() + c.size / 64 + 1024, best) << part.size() << " of at best " << best;
                break;
            }
            case KeptCopy::Place::Nowhere: break;
        }
        for (const auto& [name, unused] : storage.texts) {
            EXPECT_EQ(name.find(".room"), std::string::npos) << "the room check was cleared: " << name;
        }
        // This comes last because it writes the save's name again, which the checks above require
        // to be absent.
        expectSavesAgain(storage, save);
    }
}

TEST(BrowserSaveTest, APartIsCutBetweenCharacters) {
    QuotaStorage storage;
    storage.capacity = 400'000;
    // The 43-byte opening and two fill bytes, then 5 bytes a round, end at exactly 390,000. A
    // whole copy would take 390,041 of the 400,000 and leave 9,959, so a part is expected. Three
    // of every five offsets in the pattern fall inside a character, so a cut made by size alone
    // could easily split one.
    std::string text = damagedText(45);
    while (text.size() < 390'000) text += "\xC3\xA9\xE2\x82\xAC";  // é and €: two and three bytes
    storage.texts[kName] = text;
    BrowserSave save = makeSave(storage);
    Store store;
    std::ostringstream err;
    save.load(store, err);
    ASSERT_EQ(save.keptCopy().place, KeptCopy::Place::StoragePart) << err.str();
    const std::string& part = storage.texts.at(save.corruptCopy());
    // Guards the check below: with nothing cut, text[part.size()] would be the string's
    // terminating zero, which passes without showing anything.
    ASSERT_LT(part.size(), text.size());
    // UTF-8 continuation bytes have 10 as their top two bits, so a masked value of 0x80 would mean
    // that the cut split a character.
    EXPECT_NE(static_cast<unsigned char>(text[part.size()]) & 0xC0, 0x80) << "the next byte starts a character";
}

TEST(BrowserSaveTest, WhenThePageCannotStoreItWhatFitsIsKeptAndSavingStillWorks) {
    // The page took the document and localStorage was freed; the game saved since. Then the
    // background store failed and the page gave the text back.
    QuotaStorage storage;
    storage.capacity = 1'000'000;
    storage.page = true;
    const std::string text = damagedText(3'000'000);
    storage.texts[kName] = text;
    BrowserSave save = makeSave(storage);
    Store store;
    std::ostringstream loadErr;
    save.load(store, loadErr);
    ASSERT_EQ(save.keptCopy().place, KeptCopy::Place::Page);
    expectSavesAgain(storage, save);

    std::ostringstream err;
    // The page flag is still set, so handing the text over again would succeed; expecting
    // StoragePart shows that this function keeps to the storage. The reason passed in must turn up
    // in the one line it writes.
    const KeptCopy kept = keepDamagedInStorage(storage, kCopy, storage.handed.at(kCopy), "QuotaExceededError", err);
    EXPECT_EQ(kept.place, KeptCopy::Place::StoragePart);
    EXPECT_EQ(lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find("QuotaExceededError"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(std::string(kCopy) + ".cut"), std::string::npos) << err.str();
    EXPECT_EQ(storage.texts.at(kept.name), text.substr(0, kept.bytes));
    expectSavesAgain(storage, save);
}

TEST(BrowserSaveTest, OnlyAStorageThatTakesNoWritesKeepsADamagedDocumentInPlace) {
    {
        SCOPED_TRACE("room for not even a little of it beside the room to save: dropped, and saving works");
        QuotaStorage storage;
        storage.capacity = 100'000;
        storage.texts["other"] = std::string(60'000, 'o');
        // The two entries take 60,005 + 30,016 = 90,021 of the 100,000 bytes. Removing the
        // document leaves 39,995 free, and the test expects that to hold no useful part beside the
        // room to save.
        storage.texts[kName] = damagedText(30'000);
        BrowserSave save = makeSave(storage);
        Store store;
        std::ostringstream err;
        EXPECT_EQ(save.load(store, err), LoadResult::Corrupt);
        EXPECT_EQ(save.keptCopy().place, KeptCopy::Place::Nowhere);
        EXPECT_NE(err.str().find("dropped"), std::string::npos) << err.str();
        EXPECT_EQ(lines(err.str()), 1u) << err.str();
        EXPECT_EQ(storage.texts.size(), 1u) << "no part or room check left behind";
        expectSavesAgain(storage, save);
    }
    {
        SCOPED_TRACE("no writes at all: left in place, never overwritten");
        QuotaStorage storage;
        storage.texts[kName] = damagedText(3'000);
        storage.refuseAll = true;
        BrowserSave save = makeSave(storage);
        Store store;
        std::ostringstream err;
        EXPECT_EQ(save.load(store, err), LoadResult::Corrupt);
        EXPECT_FALSE(save.canSave());
        // The decision made at load has to hold: a write would succeed now, and it would replace
        // the only copy of the damaged document.
        storage.refuseAll = false;  // even once it takes writes again
        store.setInt("nyawakucing", 3);
        EXPECT_FALSE(save.save(store, err));
        // A second refused save must add no line of its own, so a game that saves often does not
        // repeat the message.
        EXPECT_FALSE(save.save(store, err));
        EXPECT_EQ(storage.texts.at(kName), damagedText(3'000));
        EXPECT_EQ(lines(err.str()), 2u) << "the load's line and one refusal: " << err.str();
    }
}

}  // namespace
}  // namespace wr::web
