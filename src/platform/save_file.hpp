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
// Neither load nor save throws; problems are reported as a single line each.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

#include "platform/store.hpp"

namespace wr {

// Where the save folder lives by default: $XDG_DATA_HOME/whisker-run when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/whisker-run, else ./whisker-run-data.
std::filesystem::path defaultSaveDir();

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
    // desktop's settings.json).
    explicit SaveFile(std::filesystem::path dir, Clock clock = {}, std::string_view fileName = "save.json");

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

    std::filesystem::path dir_;
    std::filesystem::path path_;
    Clock clock_;
    std::filesystem::path corruptCopy_;
    bool blocked_ = false;
    bool blockReported_ = false;
};

}  // namespace wr
