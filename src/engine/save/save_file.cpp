#include "engine/save/save_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace wr {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kFormat = "whisker-run-save";
constexpr std::int64_t kVersion = 1;
// Upper bound on the -N suffixes tried for a corrupt copy; reaching it means something is
// badly wrong with the folder, and the file is then left in place.
constexpr int kMaxCorruptSuffix = 999;

std::string errnoText(int errnum) { return std::error_code(errnum, std::generic_category()).message(); }

// Messages are single lines; anything read from a file may carry control bytes.
std::string oneLine(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return text;
}

// A key or value shown in a message: JSON-quoted, invalid UTF-8 replaced, kept short.
std::string shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr std::size_t kMaxShown = 60;
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return text;
}

std::string shownKey(std::string_view key) { return shown(json(std::string(key))); }

// nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ".
std::string jsonErrorText(const json::exception& e) {
    std::string_view text = e.what();
    if (!text.empty() && text.front() == '[') {
        const auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

}  // namespace

std::string saveTimeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    char text[32] = {};
    if (gmtime_r(&seconds, &parts) == nullptr ||
        std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts) == 0) {
        return "unknown-time";
    }
    return text;
}

namespace {

// Reads a whole file; on failure returns false with errno's value in `errnum`.
bool readWholeFile(const fs::path& path, std::string& out, int& errnum) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errnum = errno;
        return false;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            errnum = errno;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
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

// --- reading --------------------------------------------------------------------------------

// The deepest nesting of arrays and objects in `text`, counted without parsing and stopping
// as soon as it passes `limit`: brackets inside strings do not count, and a stray closing
// bracket is left for the parser to report.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

const char* typeName(std::size_t index) {
    switch (index) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a string";
    }
}

std::size_t typeIndex(keys::KeyType type) {
    switch (type) {
        case keys::KeyType::Integer: return 0;
        case keys::KeyType::Float: return 1;
        case keys::KeyType::Text: break;
    }
    return 2;
}

// The float nearest to `d`, as a compiler rounds a double to a float, for every double that
// rounds to a finite float: below FLT_MAX plus half its step (the shortest text of FLT_MAX,
// 3.4028235e+38, is a little above FLT_MAX itself).
bool floatOfDouble(double d, float& out) {
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    if (!(std::fabs(d) < kRoundsToInfinity)) return false;
    if (d > static_cast<double>(FLT_MAX)) {
        out = FLT_MAX;
    } else if (d < -static_cast<double>(FLT_MAX)) {
        out = -FLT_MAX;
    } else {
        out = static_cast<float>(d);
    }
    return true;
}

bool readInt(const json& v, Store::Value& out, std::string& problem) {
    constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < kMin || i > kMax) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(i);
        return true;
    }
    problem = "int holds " + shown(v) + ", not a whole number";
    return false;
}

bool readFloat(const json& v, Store::Value& out, std::string& problem) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (text == "nan") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "inf") {
            out = std::numeric_limits<float>::infinity();
        } else if (text == "-inf") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            problem = "float holds the string " + shown(v) + " (only \"nan\", \"inf\" and \"-inf\" are allowed)";
            return false;
        }
        return true;
    }
    if (v.is_number()) {
        float f = 0.0f;
        if (!floatOfDouble(v.get<double>(), f)) {
            problem = "float " + v.dump() + " is outside the float range";
            return false;
        }
        out = f;
        return true;
    }
    problem = "float holds " + shown(v) + ", not a number";
    return false;
}

bool readString(const json& v, Store::Value& out, std::string& problem) {
    if (!v.is_string()) {
        problem = "string holds " + shown(v) + ", not a string";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// One entry of "values": an object with exactly one member naming the type.
bool readValue(const json& entry, Store::Value& out, std::string& problem) {
    if (!entry.is_object() || entry.size() != 1) {
        problem = "expected an object with one of \"int\", \"float\" or \"string\", found " + shown(entry);
        return false;
    }
    const auto member = entry.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "int") return readInt(v, out, problem);
    if (type == "float") return readFloat(v, out, problem);
    if (type == "string") return readString(v, out, problem);
    problem = "unknown type " + shownKey(type);
    return false;
}

bool readSave(const json& doc, std::span<const keys::KeyInfo> known, Store::Map& values, std::string& problem) {
    if (!doc.is_object()) {
        problem = "the top level is not an object";
        return false;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        problem = "\"format\" is not \"whisker-run-save\"";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        problem = "\"version\" is missing or not a whole number";
        return false;
    }
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() != static_cast<std::uint64_t>(kVersion)
                                      : version->get<std::int64_t>() != kVersion) {
        problem = "unsupported version " + version->dump();
        return false;
    }
    const auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        problem = "\"values\" is missing or not an object";
        return false;
    }
    for (const auto& [key, entry] : entries->items()) {
        Store::Value value;
        if (!readValue(entry, value, problem)) {
            problem = "value " + shownKey(key) + ": " + problem;
            return false;
        }
        for (const keys::KeyInfo& info : known) {
            if (info.name == key && typeIndex(info.type) != value.index()) {
                problem = "value " + shownKey(key) + " is " + typeName(value.index()) + ", but the game reads it as " +
                          typeName(typeIndex(info.type));
                return false;
            }
        }
        values.emplace(key, std::move(value));
    }
    return true;
}

// --- writing --------------------------------------------------------------------------------

// A finite float in the shortest text that reads back as the same bits: 9 is "9", 0.1f is
// "0.1", 1/3 is "0.33333334". Nine significant digits always suffice, so the search ends
// there. The check reads the text the way readFloat does (to a double, then to the nearest
// float), and the decimal point is always "." whatever the C locale says.
std::string floatText(float f) {
    if (f == 0.0f) return std::signbit(f) ? "-0.0" : "0";  // "-0" would read as the integer 0
    const auto bitsOf = [](float v) {
        std::uint32_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    char text[32] = {};
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(f));
        float back = 0.0f;
        if (floatOfDouble(std::strtod(text, nullptr), back) && bitsOf(back) == bitsOf(f)) break;
    }
    std::string out(text);
    const std::string_view point = std::localeconv()->decimal_point;
    if (!point.empty() && point != ".") {
        if (const auto at = out.find(point); at != std::string::npos) out.replace(at, point.size(), ".");
    }
    return out;
}

// Throws json::type_error for a string that is not valid UTF-8.
std::string valueText(const Store::Value& value) {
    struct Visitor {
        std::string operator()(std::int32_t i) const { return "{\"int\": " + json(i).dump() + "}"; }
        std::string operator()(float f) const {
            if (std::isnan(f)) return "{\"float\": \"nan\"}";
            if (std::isinf(f)) return f > 0 ? "{\"float\": \"inf\"}" : "{\"float\": \"-inf\"}";
            return "{\"float\": " + floatText(f) + "}";
        }
        std::string operator()(const std::string& s) const { return "{\"string\": " + json(s).dump() + "}"; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

bool writeSaveText(const Store::Map& values, std::string& out, std::string& problem) {
    out = "{\n  \"format\": " + json(std::string(kFormat)).dump() + ",\n  \"version\": " + json(kVersion).dump() +
          ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        std::string line;
        try {
            line = json(key).dump();
        } catch (const json::type_error&) {
            problem = "key " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        try {
            line += ": " + valueText(value);
        } catch (const json::type_error&) {
            problem = "the string stored under " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        out += first ? "\n    " : ",\n    ";
        out += line;
        first = false;
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return true;
}

bool readSaveText(std::string_view text, std::span<const keys::KeyInfo> known, Store::Map& values,
                  std::string& problem) {
    if (text.empty()) {
        problem = "the file is empty";
        return false;
    }
    if (nestingDepth(text, kMaxSaveNesting) > kMaxSaveNesting) {
        problem = "arrays and objects are nested more than " + std::to_string(kMaxSaveNesting) + " levels deep";
        return false;
    }
    // A member given twice would leave one of its values unread (the parser keeps the last),
    // so the first repeated name is noted on the way.
    std::vector<std::set<std::string, std::less<>>> names;
    std::string repeatedName;
    const auto watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!names.empty()) names.pop_back();
        } else if (event == json::parse_event_t::key && !names.empty() && repeatedName.empty() && parsed.is_string()) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!names.back().insert(name).second) repeatedName = name;
        }
        return true;
    };
    json doc;
    try {
        doc = json::parse(text, watch);
    } catch (const json::exception& e) {
        problem = "not valid JSON: " + jsonErrorText(e);
        return false;
    }
    if (!repeatedName.empty()) {
        problem = "the name " + shownKey(repeatedName) + " is given twice in one object";
        return false;
    }
    return readSave(doc, known, values, problem);
}

namespace {

// Makes a finished rename durable. Not every file system can sync a directory, so this is
// best effort.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const fs::path base(xdg);
        if (base.is_absolute()) return base / "whisker-run";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "whisker-run";
    }
    return "whisker-run-data";
}

namespace {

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

fs::path temporaryFor(const fs::path& path) {
    return withSuffix(path, ".tmp-" + std::to_string(::getpid()));
}

}  // namespace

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
        err << "Save file " << path_.string() << " could not be loaded (" << oneLine(e.what())
            << "); left it in place, starting with empty progress and not saving this session\n";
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
    int errnum = 0;
    if (!readWholeFile(path, text, errnum)) {
        r.problem = errnoText(errnum);
        return r;
    }
    r.kind = readSaveText(text, known_, r.values, r.problem) ? Reading::Kind::Good : Reading::Kind::Bad;
    return r;
}

LoadResult SaveFile::loadImpl(Store& store, std::ostream& err) {
    using Kind = Reading::Kind;
    corruptCopy_.clear();
    corruptBackupCopy_.clear();
    blocked_ = false;
    blockReported_ = false;
    saveIsGood_ = false;
    keepBackup_ = false;
    failedValues_.reset();
    store.replaceAll({});
    removeStaleTemporaries();

    Reading save = readFile(path_);
    if (save.kind == Kind::Good) {
        store.replaceAll(std::move(save.values));
        saveIsGood_ = true;
        return LoadResult::Loaded;
    }

    // The one line: what became of save.json, then of the .bak, then how the game goes on.
    std::string line = "Save file " + path_.string();
    // Moves a damaged file aside and says where to; when it cannot, says why, sets `keep`
    // and leaves the file where it is.
    const auto moveAside = [&](const fs::path& file, bool& keep) {
        std::string failure;
        fs::path copy = setAside(file, failure);
        if (copy.empty()) {
            keep = true;
            line += " and could not be moved aside (" + oneLine(failure) + "); left it in place";
        } else {
            line += "; moved it to " + copy.string();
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
            err << line << "; read the previous save " << backupName << " instead" << notSaving << '\n';
            return LoadResult::Recovered;
        case Kind::Missing:
            if (save.kind == Kind::Missing) return LoadResult::Missing;
            break;
        case Kind::Bad:
            line += "; the previous save " + backupName + " is damaged too (" + oneLine(backup.problem) + ")";
            corruptBackupCopy_ = moveAside(backupPath_, keepBackup_);
            break;
        case Kind::Unreadable:
            keepBackup_ = true;
            line += "; the previous save " + backupName + " could not be read either (" + oneLine(backup.problem) +
                    "); left it in place";
            break;
    }
    err << line << "; started with empty progress" << notSaving << '\n';
    return save.kind == Kind::Unreadable ? LoadResult::Unreadable : LoadResult::Corrupt;
}

fs::path SaveFile::setAside(const fs::path& path, std::string& failure) const {
    const std::string base = path.filename().string() + ".corrupt-" + saveTimeStamp(now());
    std::error_code ec;
    fs::path target;
    failure.clear();
    for (int n = 0; n <= kMaxCorruptSuffix && target.empty(); ++n) {
        fs::path candidate = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (status.type() == fs::file_type::not_found) {
            target = std::move(candidate);
        } else if (!fs::status_known(status)) {
            failure = ec.message();
            return {};
        }
    }
    if (target.empty()) {
        failure = "every name up to " + base + "-" + std::to_string(kMaxCorruptSuffix) + " is taken";
        return {};
    }
    fs::rename(path, target, ec);
    if (ec) {
        failure = ec.message();
        return {};
    }
    return target;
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
    // A clock that went back counts as the minute being over.
    if (toldAt_ && at >= *toldAt_ && at - *toldAt_ < kQuietTime) {
        ++untold_;
        return false;
    }
    err << "Could not save progress: " << reason << "; keeping the progress in memory and trying again at the next change";
    if (untold_ > 0) err << " (" << untold_ << " more failed saves since the last message)";
    err << " (this message comes at most once a minute)\n";
    toldAt_ = at;
    untold_ = 0;
    return false;
}

void SaveFile::keepBackup() {
    if (!saveIsGood_ || keepBackup_) return;
    const fs::path temp = temporaryFor(backupPath_);
    ::unlink(temp.c_str());
    if (::link(path_.c_str(), temp.c_str()) != 0) {
        // A folder that cannot hold hard links gets a flushed copy.
        std::string text;
        int errnum = 0;
        if (!readWholeFile(path_, text, errnum)) return;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return;
        const bool written = writeAll(fd, text, errnum) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) {
            ::unlink(temp.c_str());
            return;
        }
    }
    // Without a fresh .bak the older one stays, still a good save, and saving goes on.
    if (::rename(temp.c_str(), backupPath_.c_str()) != 0) ::unlink(temp.c_str());
}

bool SaveFile::saveImpl(const Store& store, std::ostream& err) {
    if (blocked_) {
        if (!blockReported_) {
            blockReported_ = true;
            err << "Not saving progress: " << path_.string()
                << " could not be read or moved aside, and saving would overwrite it\n";
        }
        return false;
    }
    if (failedValues_ && sameValues(*failedValues_, store.values())) {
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
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int errnum = errno;
        return failed(store, "cannot create " + temp.string() + " (" + errnoText(errnum) + ")" + unchanged, err);
    }

    std::string failure;
    int errnum = 0;
    if (!writeAll(fd, text, errnum)) {
        failure = "cannot write " + temp.string() + " (" + errnoText(errnum) + ")";
    } else if (::fsync(fd) != 0) {
        failure = "cannot flush " + temp.string() + " to disk (" + errnoText(errno) + ")";
    }
    if (::close(fd) != 0 && failure.empty()) {
        failure = "cannot finish writing " + temp.string() + " (" + errnoText(errno) + ")";
    }
    if (failure.empty()) {
        keepBackup();
        if (::rename(temp.c_str(), path_.c_str()) != 0) {
            failure = "cannot replace " + path_.string() + " (" + errnoText(errno) + ")";
        }
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failed(store, failure + unchanged, err);
    }

    syncDirectory(dir_);
    saveIsGood_ = true;
    failedValues_.reset();
    return true;
}

}  // namespace wr
