#include "engine/save/save_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/base/text_file.hpp"
#include "engine/save/save_stop_points.hpp"
#include "engine/save/save_text.hpp"

namespace wr {

namespace {

namespace fs = std::filesystem;

// Upper bound on the -N suffixes tried for a corrupt copy; reaching it means something is
// badly wrong with the folder, and the file is then left in place.
constexpr int kMaxCorruptSuffix = 999;

// How messages name a file and what the game does without it. The settings file
// (settings.json) holds the window and sound settings, not the player's progress.
struct FileWords {
    const char* file;      // "Save file"
    const char* previous;  // "the previous save"
    const char* what;      // "progress"
    const char* empty;     // "started with empty progress"
};

FileWords wordsFor(const fs::path& path) {
    if (path.filename() == "settings.json") {
        return {"Settings file", "the previous settings", "the settings", "started with the default settings"};
    }
    return {"Save file", "the previous save", "progress", "started with empty progress"};
}

std::string errnoText(int errnum) { return std::error_code(errnum, std::generic_category()).message(); }

// Messages are single lines; anything read from a file may carry control bytes.
std::string oneLine(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return text;
}

bool writeAll(int fd, std::string_view data, int& errnum) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            errnum = errno;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Writes `text` to `path` (made or emptied) and flushes it to disk. On failure the file is
// removed again and `failure` says what went wrong.
bool writeFlushedFile(const fs::path& path, std::string_view text, std::string& failure) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        failure = "cannot create " + path.string() + " (" + errnoText(errno) + ")";
        return false;
    }
    int errnum = 0;
    if (!writeAll(fd, text, errnum)) {
        failure = "cannot write " + path.string() + " (" + errnoText(errnum) + ")";
    } else if (::fsync(fd) != 0) {
        failure = "cannot flush " + path.string() + " to disk (" + errnoText(errno) + ")";
    }
    if (::close(fd) != 0 && failure.empty()) {
        failure = "cannot finish writing " + path.string() + " (" + errnoText(errno) + ")";
    }
    if (failure.empty()) return true;
    ::unlink(path.c_str());
    return false;
}

// Both names lead to one file: a hard link, not two saves.
bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Makes a finished rename durable. Not every file system can sync a directory, so this is
// best effort.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Same keys holding the same values; floats compare by their bits, so a NaN equals itself.
bool sameValues(const Store::Map& a, const Store::Map& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        if (const auto* f = std::get_if<float>(&i->second)) {
            const float g = std::get<float>(j->second);
            if (std::memcmp(f, &g, sizeof g) != 0) return false;
        } else if (i->second != j->second) {
            return false;
        }
    }
    return true;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

fs::path temporaryFor(const fs::path& path) { return withSuffix(path, ".tmp-" + std::to_string(::getpid())); }

}  // namespace

std::string saveTimeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    char text[32] = {};
    if (gmtime_r(&seconds, &parts) == nullptr || std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts) == 0) {
        return "unknown-time";
    }
    return text;
}

fs::path defaultSaveDir(std::ostream& err) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const fs::path base(xdg);
        if (base.is_absolute()) return base / "whisker-run";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "whisker-run";
    }
    std::error_code ec;
    fs::path dir = fs::absolute("whisker-run-data", ec);
    if (ec) dir = "whisker-run-data";
    err << "No home folder (HOME is unset or empty, and XDG_DATA_HOME names no absolute folder): progress and "
           "settings are saved in "
        << dir.string() << " (--save-dir DIR chooses another folder)\n";
    return dir;
}

SaveFile::SaveFile(fs::path dir, Clock clock, std::string_view fileName, std::span<const keys::KeyInfo> known)
    : dir_(std::move(dir)),
      path_(dir_ / fileName),
      backupPath_(withSuffix(path_, ".bak")),
      clock_(std::move(clock)),
      known_(known) {}

std::chrono::system_clock::time_point SaveFile::now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

void SaveFile::removeStaleTemporaries() {
    // Long enough for any save to finish; a file untouched for this long is nobody's.
    constexpr auto kStaleAge = std::chrono::minutes(1);
    const std::string prefixes[] = {path_.filename().string() + ".tmp-", backupPath_.filename().string() + ".tmp-"};
    std::error_code ec;
    fs::directory_iterator it(dir_.empty() ? fs::path(".") : dir_, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string_view digits = std::string_view(name).substr(prefix.size());
            pid_t pid = 0;
            const auto [end, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
            if (parsed != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits.front() == '0') {
                continue;
            }
            std::error_code statEc;
            if (!fs::is_regular_file(fs::symlink_status(it->path(), statEc))) continue;

            bool stale = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
            if (!stale) {
                const auto written = fs::last_write_time(it->path(), statEc);
                stale = !statEc && fs::file_time_type::clock::now() - written > kStaleAge;
            }
            if (stale) ::unlink(it->path().c_str());
        }
    }
}

LoadResult SaveFile::load(Store& store, std::ostream& err) {
    try {
        return loadImpl(store, err);
    } catch (const std::exception& e) {
        // Only allocation failures should get here; keep the files and stay away from them.
        store.replaceAll({});
        blocked_ = true;
        const FileWords words = wordsFor(path_);
        err << words.file << ' ' << path_.string() << " could not be loaded (" << oneLine(e.what())
            << "); left it in place, " << words.empty << " and not saving this session\n";
        return LoadResult::Unreadable;
    }
}

SaveFile::Reading SaveFile::readFile(const fs::path& path) const {
    Reading r;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return r;
    r.kind = Reading::Kind::Unreadable;
    if (!fs::status_known(status)) {
        r.problem = ec.message();
        return r;
    }
    if (!fs::is_regular_file(status)) {
        r.problem = "it is not a regular file";
        return r;
    }
    std::string text;
    if (!readTextFile(path, text, r.problem)) return r;
    r.kind = readSaveText(text, known_, r.values, r.problem) ? Reading::Kind::Good : Reading::Kind::Bad;
    if (r.kind == Reading::Kind::Good) r.text = std::move(text);
    return r;
}

LoadResult SaveFile::loadImpl(Store& store, std::ostream& err) {
    using Kind = Reading::Kind;
    corruptCopy_.clear();
    blocked_ = false;
    blockReported_ = false;
    saveIsGood_ = false;
    keepBackup_ = false;
    goodText_.clear();
    failedValues_.reset();
    store.replaceAll({});
    removeStaleTemporaries();

    // save.json and the .bak as one file (a hard link, which older versions of the game left
    // when a kill came between their two renames) hold no previous save, and whatever
    // damages one damages both.
    const bool linked = sameFile(path_, backupPath_);
    Reading save = readFile(path_);
    if (save.kind == Kind::Good) {
        store.replaceAll(std::move(save.values));
        saveIsGood_ = true;
        goodText_ = std::move(save.text);
        if (linked) {
            // The .bak becomes a copy of its own: a second good save, out of reach of
            // anything that later happens to save.json.
            std::string problem;
            err << "Save file " << path_.string() << " and its previous save " << backupPath_.string()
                << " were one file (a hard link), so no older save was kept; ";
            if (writeBackup(problem)) {
                err << "made " << backupPath_.string() << " a separate copy of it\n";
            } else {
                ::unlink(backupPath_.c_str());
                err << "could not copy it (" << oneLine(problem) << "), so removed that second name\n";
            }
        }
        return LoadResult::Loaded;
    }

    // The one line: what became of save.json, then of the .bak, then how the game goes on.
    const FileWords words = wordsFor(path_);
    std::string line = words.file + (" " + path_.string());
    // A damaged save.json linked as the .bak: the .bak's name goes (the bytes stay under
    // save.json, set aside below), so that the damage is not read twice as two saves.
    const bool droppedLink = linked && save.kind == Kind::Bad && ::unlink(backupPath_.c_str()) == 0;
    // Moves a damaged file aside and says where to; when it cannot, says why, sets `keep`
    // and leaves the file where it is.
    const auto moveAside = [&](const fs::path& file, bool& keep) {
        fs::path copy;
        std::string problem;
        if (setAside(file, copy, problem)) {
            line += "; moved it to " + copy.string();
        } else {
            keep = true;
            line += " and could not be moved aside (" + oneLine(problem) + "); left it in place";
        }
        return copy;
    };
    switch (save.kind) {
        case Kind::Missing: line += " is missing"; break;
        case Kind::Bad:
            line += " is damaged (" + oneLine(save.problem) + ")";
            corruptCopy_ = moveAside(path_, blocked_);
            break;
        case Kind::Unreadable:
            blocked_ = true;
            line += " could not be read (" + oneLine(save.problem) + "); left it in place";
            break;
        case Kind::Good: break;
    }
    const std::string notSaving = blocked_ ? " and not saving this session" : "";

    Reading backup = readFile(backupPath_);
    const std::string backupName = backupPath_.string();
    switch (backup.kind) {
        case Kind::Good:
            store.replaceAll(std::move(backup.values));
            err << line << "; read " << words.previous << ' ' << backupName << " instead" << notSaving << '\n';
            return LoadResult::Recovered;
        case Kind::Missing:
            if (save.kind == Kind::Missing) return LoadResult::Missing;
            if (droppedLink) {
                line += "; the previous save " + backupName + " was the same file (a hard link), so there is none";
            }
            break;
        case Kind::Bad:
            line += "; " + (words.previous + (" " + backupName)) + " is damaged too (" + oneLine(backup.problem) + ")";
            moveAside(backupPath_, keepBackup_);
            break;
        case Kind::Unreadable:
            keepBackup_ = true;
            line += "; " + (words.previous + (" " + backupName)) + " could not be read either (" +
                    oneLine(backup.problem) + "); left it in place";
            break;
    }
    err << line << "; " << words.empty << notSaving << '\n';
    return save.kind == Kind::Unreadable ? LoadResult::Unreadable : LoadResult::Corrupt;
}

bool SaveFile::setAside(const fs::path& path, fs::path& copy, std::string& problem) const {
    const std::string base = path.filename().string() + ".corrupt-" + saveTimeStamp(now());
    std::error_code ec;
    fs::path target;
    for (int n = 0; n <= kMaxCorruptSuffix && target.empty(); ++n) {
        fs::path candidate = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (status.type() == fs::file_type::not_found) {
            target = std::move(candidate);
        } else if (!fs::status_known(status)) {
            problem = ec.message();
            return false;
        }
    }
    if (target.empty()) {
        problem = "every name up to " + base + "-" + std::to_string(kMaxCorruptSuffix) + " is taken";
        return false;
    }
    fs::rename(path, target, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    copy = std::move(target);
    return true;
}

bool SaveFile::keepAside(std::ostream& err) {
    try {
        const FileWords words = wordsFor(path_);
        std::string line = "Starting over: ";
        std::error_code ec;
        fs::path copy;
        std::string problem;
        if (blocked_) {
            err << "Cannot start over: " << path_.string()
                << " could not be read or moved aside, and is kept as it is\n";
            return false;
        }
        if (fs::symlink_status(path_, ec).type() != fs::file_type::not_found) {
            if (!setAside(path_, copy, problem)) {
                err << "Cannot start over: could not move " << path_.string() << " aside (" << oneLine(problem)
                    << "); kept " << words.what << " as it is\n";
                return false;
            }
            line += "moved " + path_.string() + " to " + copy.string();
        } else {
            line += "there was no " + path_.string();
        }
        saveIsGood_ = false;
        goodText_.clear();
        failedValues_.reset();
        if (fs::symlink_status(backupPath_, ec).type() != fs::file_type::not_found && !keepBackup_) {
            fs::path backupCopy;
            if (setAside(backupPath_, backupCopy, problem)) {
                line += " and " + backupPath_.string() + " to " + backupCopy.string();
            } else {
                keepBackup_ = true;  // never replaced this session, nor read while save.json is good
                line += "; could not move " + backupPath_.string() + " aside (" + oneLine(problem) + ")";
            }
        }
        err << line << '\n';
        return true;
    } catch (const std::exception& e) {
        err << "Cannot start over: " << oneLine(e.what()) << '\n';
        return false;
    }
}

bool SaveFile::save(const Store& store, std::ostream& err) {
    try {
        return saveImpl(store, err);
    } catch (const std::exception& e) {
        try {
            return failed(store, oneLine(e.what()), err);
        } catch (const std::exception&) {
            return false;  // out of memory even for the message
        }
    }
}

bool SaveFile::failed(const Store& store, const std::string& reason, std::ostream& err) {
    const auto at = now();
    failedValues_ = store.values();
    failedAt_ = at;
    if (lastTry_) {
        err << "Could not save progress at exit: " << reason << "; the progress since the last save is lost\n";
        return false;
    }
    // A clock that went back counts as the minute being over.
    if (toldAt_ && at >= *toldAt_ && at - *toldAt_ < kQuietTime) {
        ++untold_;
        return false;
    }
    const FileWords words = wordsFor(path_);
    err << "Could not save " << words.what << ": " << reason << "; keeping " << words.what
        << " in memory and trying again at the next change";
    if (untold_ > 0) err << " (" << untold_ << " more failed saves since the last message)";
    err << " (this message comes at most once a minute)\n";
    toldAt_ = at;
    untold_ = 0;
    return false;
}

bool SaveFile::writeBackup(std::string& problem) {
    const fs::path temp = temporaryFor(backupPath_);
    if (!writeFlushedFile(temp, goodText_, problem)) return false;
    reachSavePoint("backup-temp-written");
    // A fresh file of its own, never another name of save.json: renaming it over the .bak
    // cannot make the two one file, and cannot be the no-op a rename between two names of
    // one file is (which would leave the temporary file behind).
    if (::rename(temp.c_str(), backupPath_.c_str()) != 0) {
        problem = "cannot replace " + backupPath_.string() + " (" + errnoText(errno) + ")";
        ::unlink(temp.c_str());
        return false;
    }
    reachSavePoint("backup-renamed");
    return true;
}

void SaveFile::keepBackup() {
    if (!saveIsGood_ || keepBackup_) return;
    // Without a fresh .bak the older one stays, still a good save, and saving goes on.
    std::string problem;
    writeBackup(problem);
}

bool SaveFile::saveAtExit(const Store& store, std::ostream& err) {
    lastTry_ = true;
    const bool saved = save(store, err);
    lastTry_ = false;
    return saved;
}

bool SaveFile::saveImpl(const Store& store, std::ostream& err) {
    if (blocked_) {
        if (!blockReported_) {
            blockReported_ = true;
            err << "Not saving " << wordsFor(path_).what << ": " << path_.string()
                << " could not be read or moved aside, and saving would overwrite it\n";
        }
        return false;
    }
    if (!lastTry_ && failedValues_ && sameValues(*failedValues_, store.values())) {
        const auto at = now();
        if (at >= failedAt_ && at - failedAt_ < kQuietTime) return false;
    }

    std::string text;
    std::string problem;
    if (!writeSaveText(store.values(), text, problem)) return failed(store, oneLine(problem), err);

    const std::string unchanged = "; " + path_.string() + " was not changed";
    std::error_code ec;
    if (!dir_.empty()) {
        fs::create_directories(dir_, ec);
        if (ec) return failed(store, "cannot create the folder " + dir_.string() + " (" + ec.message() + ")", err);
    }

    const fs::path temp = temporaryFor(path_);
    std::string failure;
    if (writeFlushedFile(temp, text, failure)) {
        reachSavePoint("save-temp-written");
        keepBackup();
        if (::rename(temp.c_str(), path_.c_str()) != 0) {
            failure = "cannot replace " + path_.string() + " (" + errnoText(errno) + ")";
            ::unlink(temp.c_str());
        }
    }
    if (!failure.empty()) return failed(store, failure + unchanged, err);
    reachSavePoint("save-renamed");

    syncDirectory(dir_);
    saveIsGood_ = true;
    goodText_ = std::move(text);
    failedValues_.reset();
    return true;
}

}  // namespace wr
