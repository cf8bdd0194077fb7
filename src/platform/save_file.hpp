#pragma once
// The save file: the whole Store written as one JSON file, dir/save.json.
//
//   {
//     "format": "whisker-run-save",
//     "version": 1,
//     "values": {
//       "HighScore": {"float": 58.0},
//       "gas": {"string": "bukandorun"},
//       "nyawakucing": {"int": 2}
//     }
//   }
//
// One value per line, keys in byte order. A float is written as the double holding exactly
// the float, so it reads back with the same bits; NaN and the infinities, which JSON numbers
// cannot hold, are written as the strings "nan", "inf" and "-inf". A hand-edited file may
// give a float as a whole number ({"float": 58}); it is still read as a float.
//
// A file is only taken as a save when every part of it is understood: nesting of at most
// kMaxSaveNesting arrays and objects (checked by a plain bracket scan before parsing, so a
// hostile file cannot exhaust the stack), every value one {"int"|"float"|"string": value}
// object with a value of that JSON type, and every key the game knows (state/save_keys.hpp)
// stored with the type the game reads it as. A key the game does not know is kept as it is
// when its value is sound. Anything else makes the file corrupt as a whole: reading only the
// parts we understand and then saving would overwrite the rest.
//
// Progress is never thrown away quietly. A file that cannot be read as a save is renamed to
// save.json.corrupt-<UTC time> next to it (with -1, -2... when that name is taken), one line
// goes to the error stream, and the game starts from defaults. When the bad file cannot be
// moved out of the way, or cannot even be read, it stays where it is and this SaveFile
// refuses to save until a later load succeeds, so the file is never overwritten.
//
// Saving replaces save.json atomically: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over save.json. A failed save leaves the
// previous save.json as it was.
//
// Stale temporary files are removed when loading: a save killed between creating its
// temporary file and renaming it leaves save.json.tmp-<pid> behind. Only names of exactly
// that form are touched, and only when the process <pid> no longer runs, is this process
// (which is not saving while it loads), or the file has not changed for a minute.
//
// Neither load nor save throws; problems are reported as a single line each.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace wr {

// Where the save folder lives by default: $XDG_DATA_HOME/whisker-run when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/whisker-run, else ./whisker-run-data.
std::filesystem::path defaultSaveDir();

// The deepest nesting of arrays and objects a save file may hold. A save needs three (the
// document, "values", one value); the rest is room for members added by hand.
inline constexpr int kMaxSaveNesting = 32;

// Reads the text of a save file into `values`. `known` lists keys with the one type the game
// reads each as; a known key holding another type makes the text unreadable. On failure
// returns false with one line (no newline) in `problem`; `values` may then hold a part of the
// text. Never throws but for allocation failure; never recurses deeper than kMaxSaveNesting.
bool readSaveText(std::string_view text, std::span<const keys::KeyInfo> known, Store::Map& values,
                  std::string& problem);

// The text of a save file holding `values`, as save() writes it. Returns false with the
// reason in `problem` when a key or string is not valid UTF-8.
bool writeSaveText(const Store::Map& values, std::string& out, std::string& problem);

enum class LoadResult {
    Loaded,      // the store now holds the file's values
    Missing,     // no save yet; the store is empty
    Corrupt,     // the file was not a valid save; see corruptCopy() and canSave()
    Unreadable,  // the file exists but could not be read; it is left alone, saving is off
};

class SaveFile {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `clock` names the time used in the corrupt copy's name; the system clock by default.
    // The same format serves other small files of the folder under another name (the
    // desktop's settings.json). `known` lists the keys whose type is checked when loading;
    // the game's save keys by default (a settings file holds none of them, so it is not
    // bothered by them). The span must outlive the SaveFile.
    explicit SaveFile(std::filesystem::path dir, Clock clock = {}, std::string_view fileName = "save.json",
                      std::span<const keys::KeyInfo> known = keys::all);

    const std::filesystem::path& dir() const { return dir_; }
    const std::filesystem::path& path() const { return path_; }

    // Replaces the store's contents with the file's. On anything but Loaded the store is
    // left empty.
    LoadResult load(Store& store, std::ostream& err);

    // Writes the whole store. Returns false, after one line on `err`, when it did not
    // happen. While saving is refused (see canSave) the first refused save prints the
    // reason and later ones just return false.
    bool save(const Store& store, std::ostream& err);

    // False after a load found a bad or unreadable save.json that is still in place.
    bool canSave() const { return !blocked_; }

    // Where the last load moved a corrupt file to; empty when it moved nothing.
    const std::filesystem::path& corruptCopy() const { return corruptCopy_; }

private:
    LoadResult loadImpl(Store& store, std::ostream& err);
    bool saveImpl(const Store& store, std::ostream& err);
    LoadResult setAside(const std::string& problem, std::ostream& err);
    void removeStaleTemporaries();

    std::filesystem::path dir_;
    std::filesystem::path path_;
    Clock clock_;
    std::span<const keys::KeyInfo> known_;
    std::filesystem::path corruptCopy_;
    bool blocked_ = false;
    bool blockReported_ = false;
};

}  // namespace wr
