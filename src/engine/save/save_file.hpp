#pragma once
// The save file: the whole Store written as one JSON file, dir/save.json, in the document
// save_text.hpp describes, kept safe from crashes, kills and full disks.
//
// Saving replaces save.json atomically, and keeps the save it replaces as save.json.bak:
//   1. the new contents go to save.json.tmp-<pid> in the same folder, flushed to disk;
//   2. when save.json is a good save (this SaveFile loaded or wrote it), a copy of it (the
//      text it was loaded from or written with) goes to save.json.bak.tmp-<pid>, flushed,
//      and is renamed over save.json.bak;
//   3. the temporary file is renamed over save.json, and the folder is flushed.
// Each step leaves a good save.json in place, so a kill or crash at any moment leaves a good
// save.json holding the last completed save or the one before it, and a good .bak (when
// there was one) holding an older one, or the same as save.json when the kill came between
// the two renames. The .bak is always a file of its own, never a hard link to save.json: a
// link would hold no older save and share any damage done to save.json. Nothing ever writes
// into save.json or save.json.bak in place, truncates or deletes them: a failed save leaves
// both as they were. (A test build can stop a save dead between these steps:
// save_stop_points.hpp.)
//
// A load that finds save.json and the .bak to be one file (same device and inode, as older
// versions left them after a kill between the renames) repairs it with one line: when
// save.json is good, the .bak is made again as a separate copy of it (a second good save is
// worth more than none; the .bak's name is removed only when the copy cannot be written);
// when save.json is damaged, the .bak's name is removed and save.json is set aside as below,
// so the one damaged file is not set aside twice under two names.
//
// Progress is never thrown away quietly. A save.json that cannot be read as a save is renamed
// to save.json.corrupt-<UTC time> next to it (with -1, -2... when that name is taken), and
// save.json.bak is read instead; the one line on the error stream says both. When save.json
// is missing, the .bak is read as well (a kill right after a recovery leaves just that).
// Load results: Loaded (save.json read), Recovered (the .bak read), Corrupt (neither was a
// good save: defaults), Unreadable (see below), Missing (neither file is there).
//   - A .bak that is not a good save either is set aside the same way
//     (save.json.bak.corrupt-<UTC time>) and the game starts from defaults. When it cannot be
//     moved out of the way or cannot be read, this SaveFile leaves it alone and never
//     replaces it until a later load.
//   - A save.json that cannot be moved out of the way, or cannot even be read (a folder, no
//     permission), stays where it is and this SaveFile refuses to save until a later load
//     succeeds, so the file is never overwritten; the .bak, when good, still gives the
//     progress for this session.
//
// A save that fails (read-only or full folder, ...) prints one line saying why, that the
// progress stays in memory and that saving is tried again at the next change; further
// failures are silent for a minute of the SaveFile's clock, after which the next one prints
// again (with the number kept quiet). The program offers the save at the end of every frame
// while it has not gone through, so a failed save remembers what it tried to write: the
// same values again are not retried (no disk access, a comparison of a few dozen values)
// until they change or a minute has passed. The save at exit (saveAtExit) is the last
// chance: it is always tried, and a failure there is always said, in one line.
//
// Stale temporary files are removed when loading: a save killed between creating its
// temporary file and renaming it leaves save.json.tmp-<pid> (or save.json.bak.tmp-<pid>)
// behind. Only names of exactly that form are touched, and only when the process <pid> no
// longer runs, is this process (which is not saving while it loads), or the file has not
// changed for a minute.
//
// Neither load nor save throws; problems are reported as a single line each.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/save/save_slot.hpp"
#include "engine/save/store.hpp"
#include "engine/save/key_info.hpp"

namespace wr {

// Where the save folder lives by default: $XDG_DATA_HOME/whisker-run when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/whisker-run when HOME is set and not empty, else
// whisker-run-data in the working folder (as an absolute path), which one line on `err` says.
std::filesystem::path defaultSaveDir(std::ostream& err);

class SaveFile final : public SaveSlot {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // How long a failed save keeps quiet about later failures, and how long the same values
    // wait before they are tried again.
    static constexpr std::chrono::minutes kQuietTime{1};

    // `clock` names the time used in the corrupt copy's name and measures the quiet minute
    // after a failed save; the system clock by default. The same format serves other small
    // files of the folder under another name (the desktop's settings.json, with its own
    // settings.json.bak). `known` lists the keys whose type is checked when loading (the
    // game's save keys, from its definition; none by default). The span must outlive the
    // SaveFile.
    explicit SaveFile(std::filesystem::path dir, Clock clock = {}, std::string_view fileName = "save.json",
                      std::span<const keys::KeyInfo> known = {});

    const std::filesystem::path& dir() const { return dir_; }
    const std::filesystem::path& path() const { return path_; }

    // Replaces the store's contents with the file's, or the .bak's (Recovered). On anything
    // but Loaded and Recovered the store is left empty.
    LoadResult load(Store& store, std::ostream& err) override;

    // Writes the whole store. Returns false when it did not happen, after one line on `err`
    // unless a failure was already reported less than a minute ago. While saving is refused
    // (see canSave) the first refused save prints the reason and later ones just return false.
    bool save(const Store& store, std::ostream& err) override;
    // The same at exit, where nothing comes after it: tried even when the same values failed
    // less than a minute ago, and a failure is always said.
    bool saveAtExit(const Store& store, std::ostream& err) override;
    // Starting over: save.json and the .bak are renamed as damaged ones are (save.json.corrupt-
    // <time>, save.json.bak.corrupt-<time>), with one line naming them; the next save makes
    // a fresh save.json. False with one line when save.json could not be moved (it stays).
    bool keepAside(std::ostream& err) override;

    // False after a load found a bad or unreadable save.json that is still in place.
    bool canSave() const { return !blocked_; }

    // Where the last load moved a corrupt save.json to; empty when it moved nothing.
    const std::filesystem::path& corruptCopy() const { return corruptCopy_; }

private:
    // What one file held when loading.
    struct Reading {
        enum class Kind { Missing, Good, Bad, Unreadable } kind = Kind::Missing;
        Store::Map values;
        std::string problem;  // why it is Bad or Unreadable
        std::string text;     // the file's text, when Good
    };
    Reading readFile(const std::filesystem::path& path) const;
    // Renames a bad file to <name>.corrupt-<time>, the new name in `copy`; false with the
    // reason in `problem` when it cannot.
    bool setAside(const std::filesystem::path& path, std::filesystem::path& copy, std::string& problem) const;

    LoadResult loadImpl(Store& store, std::ostream& err);
    bool saveImpl(const Store& store, std::ostream& err);
    void keepBackup();
    // Writes goodText_ as the .bak (temporary file, flushed, renamed); false with the reason
    // when it could not.
    bool writeBackup(std::string& problem);
    bool failed(const Store& store, const std::string& reason, std::ostream& err);
    void removeStaleTemporaries();
    std::chrono::system_clock::time_point now() const;

    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::filesystem::path backupPath_;  // the previous save: path_ with ".bak" added
    Clock clock_;
    std::span<const keys::KeyInfo> known_;
    std::filesystem::path corruptCopy_;
    bool blocked_ = false;
    bool blockReported_ = false;
    // save.json is known to be a good save: the .bak may be made from it.
    bool saveIsGood_ = false;
    std::string goodText_;  // save.json's text while saveIsGood_
    bool lastTry_ = false;  // saving at exit
    // The .bak is bad but could not be moved aside: it is not replaced.
    bool keepBackup_ = false;

    // The last failed save: what it tried to write, when, and when a failure was last told.
    std::optional<Store::Map> failedValues_;
    std::chrono::system_clock::time_point failedAt_{};
    std::optional<std::chrono::system_clock::time_point> toldAt_;
    int untold_ = 0;  // failures kept quiet since then
};

}  // namespace wr
